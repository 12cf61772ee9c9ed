#pragma once
// Settings files no service writes, shaped to make a reader spend time or memory without bound;
// generated at the size a test or benchmark asks for, so no large file is kept in the tree.

#include <QByteArray>

namespace hostilesettings {
// One internal entity of entityChars characters, referenced in an attribute until the file
// holds about `bytes`: each reference would expand to the whole entity.
inline QByteArray entityReferencedManyTimes(int bytes, int entityChars)
{
    QByteArray file("<?xml version=\"1.0\"?>\n<!DOCTYPE VantropeConfig [<!ENTITY e \"");
    file += QByteArray(entityChars, 'x');
    file += "\">]>\n<VantropeConfig logLevel=\"3\" sizeInch=\"65\"><UDP enabled=\"1\" host=\"";
    const QByteArray end("\" port=\"3333\"/></VantropeConfig>\n");
    while (file.size() + 3 + end.size() <= bytes)
        file += "&e;";
    return file + end;
}

// Distinct attributes on the root, shortest names first, until the file holds about `bytes`: a
// reader that compares each attribute with every earlier one does quadratic work.
inline QByteArray manyAttributes(int bytes)
{
    static const QByteArray letters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QByteArray file("<VantropeConfig logLevel=\"3\" sizeInch=\"65\"");
    const QByteArray end(
        "><UDP enabled=\"1\" host=\"127.0.0.1\" port=\"3333\"/></VantropeConfig>\n");
    for (int i = 0;; ++i) {
        // Up to 64 KiB no name is longer than three letters: none is one the root has.
        QByteArray name;
        for (int n = i + 1; n > 0; n = (n - 1) / letters.size())
            name.prepend(letters.at((n - 1) % letters.size()));
        const QByteArray attribute = " " + name + "=''";
        if (file.size() + attribute.size() + end.size() > bytes)
            break;
        file += attribute;
    }
    return file + end;
}

// A document type and nothing else unusual: no settings file has one.
inline QByteArray documentType()
{
    return QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE VantropeConfig>\n"
                      "<VantropeConfig logLevel=\"3\" sizeInch=\"65\"><UDP enabled=\"1\" "
                      "host=\"127.0.0.1\" port=\"3333\"/></VantropeConfig>\n");
}
} // namespace hostilesettings
