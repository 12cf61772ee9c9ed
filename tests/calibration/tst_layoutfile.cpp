/*
 * Tests the layout text file. writeLayoutFile stores a LayoutTexts of layout fields and per-area
 * rows, readLayoutFile returns them with a LayoutFileStatus, and applyLayoutTexts turns texts into
 * a MultiAreaLayout while filling in empty cells. Values come back as the text that was written,
 * including commas, quotes and non-numbers, and the area count field alone decides how many rows
 * are read. Files that are missing or too large, lack a layout group, hold too many areas or have
 * values that name a type are refused with empty texts. Every test writes into one temporary
 * folder owned by the test object.
 */
#include "calibration/layoutfile.h"
#include "support/filebytes.h"

#include <QtTest>

namespace {
QStringList fieldList(const LayoutTexts &texts)
{
    // Copies into a QStringList so a failing QCOMPARE prints the differing strings.
    return QStringList(texts.fields.begin(), texts.fields.end());
}

QStringList cellList(const AreaCells &cells)
{
    return QStringList(cells.begin(), cells.end());
}

// The texts of the editor right after it opened: the defaults, applied.
LayoutTexts openedEditorTexts()
{
    // The defaults go through applyLayoutTexts because it rewrites the texts, as the missing-keys
    // test shows for empty cells; the export must match what an opened editor holds.
    LayoutTexts texts = defaultLayoutTexts();
    MultiAreaLayout layout;
    AreaRecords records{};
    applyLayoutTexts(texts, layout, records);
    return texts;
}

// Line by line, so a failure shows where the two differ.
bool sameText(const QByteArray &actual, const QByteArray &expected)
{
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    // Loops to the longer list. QList::value gives an empty array past the end, so a missing or
    // extra line is reported with its 1-based number.
    for (int i = 0; i < std::max(a.size(), e.size()); ++i) {
        if (a.value(i) != e.value(i)) {
            qWarning("line %d: got \"%s\", expected \"%s\"", i + 1, a.value(i).constData(),
                     e.value(i).constData());
            return false;
        }
    }
    return actual == expected;
}

// areas says 3 but only Area1 and Area2 follow, so the third row has no group to read from.
const QByteArray layoutThreeAreasTwoGroups = "[Layout]\n"
                                             "touchx=9200.0\ntouchy=2819.0\ndispx=8621.6\n"
                                             "dispy=2819.0\ndispxoff=216.9\ndispyoff=0.0\n"
                                             "areas=3\n\n"
                                             "[Area1]\nframex0=0.0\nframey0=0.0\n"
                                             "framex1=3450.0\nframey1=2819.0\ndispx0=0.0\n"
                                             "dispy0=0.0\ndispx1=3233.1\ndispy1=2819.0\n\n"
                                             "[Area2]\nframex0=3450.0\nframey0=0.0\n"
                                             "framex1=9200.0\nframey1=2819.0\ndispx0=3233.1\n"
                                             "dispy0=0.0\ndispx1=8621.6\ndispy1=2819.0\n";
} // namespace

class tst_layoutfile : public QObject
{
    Q_OBJECT
private:
    // Removed with its files when the test object is destroyed; each test names its own file in
    // it.
    QTemporaryDir m_folder;
    QString path(const QString &name) const { return m_folder.filePath(name); }

private slots:
    void exportOfAFreshEditorMatchesTheGoldenFile()
    {
        const QString name = path("default.txt");
        QVERIFY(writeLayoutFile(name, openedEditorTexts()));
        // Adjacent string literals join, so the golden file's path is fixed at compile time under
        // TEST_DATA_DIR.
        QVERIFY(sameText(fileBytes(name), fileBytes(TEST_DATA_DIR "/multiarea_layout_default.txt")));
    }

    void roundTrip()
    {
        LayoutTexts texts = openedEditorTexts();
        // Cells that are empty, not numbers or in exponent form still come back as the same text.
        texts.rows.append({"1.5", "2.25", "300", "400.125", "", "abc", "1000", "1e3"});
        texts.fields[DispXOff] = "-12.5";
        const QString name = path("roundtrip.txt");
        QVERIFY(writeLayoutFile(name, texts));
        const LayoutFileRead read = readLayoutFile(name);
        QCOMPARE(read.status, LayoutFileStatus::Read);
        // The area count is the field as written, here still 2: only two rows come back.
        QCOMPARE(fieldList(read.texts), fieldList(texts));
        QCOMPARE(read.texts.rows.size(), 2);
        QCOMPARE(cellList(read.texts.rows[0]), cellList(texts.rows[0]));
        QCOMPARE(cellList(read.texts.rows[1]), cellList(texts.rows[1]));

        // With the count raised to 3, the third row is read back too.
        texts.fields[AreaCount] = "3";
        QVERIFY(writeLayoutFile(name, texts));
        const LayoutFileRead three = readLayoutFile(name);
        QCOMPARE(three.texts.rows.size(), 3);
        QCOMPARE(cellList(three.texts.rows[2]), cellList(texts.rows[2]));
    }

    void valuesWithCommasKeepTheirText()
    {
        LayoutTexts texts = openedEditorTexts();
        // Commas stay part of one value and do not split it into a list.
        texts.fields[TouchX] = "9,200";
        texts.rows[0][0] = "1,2,3";
        const QString name = path("commas.txt");
        QVERIFY(writeLayoutFile(name, texts));
        const LayoutFileRead read = readLayoutFile(name);
        QCOMPARE(read.status, LayoutFileStatus::Read);
        QCOMPARE(read.texts.fields[TouchX], QString("9,200"));
        QCOMPARE(read.texts.rows[0][0], QString("1,2,3"));
        // Unquoted commas in a hand-written file read as one text too.
        const QString handName = path("commas-hand.txt");
        QVERIFY(writeBytes(handName, "[Layout]\ntouchx=9,5\nareas=1\n[Area1]\nframex1=1,5\n"));
        const LayoutFileRead hand = readLayoutFile(handName);
        QCOMPARE(hand.texts.fields[TouchX], QString("9,5"));
        QCOMPARE(hand.texts.rows[0][2], QString("1,5"));
        // Escapes that cannot spell a type still read.
        const QString quotedName = path("commas-quoted.txt");
        // In the file this is the quoted text "9\"2", which reads back as 9"2.
        QVERIFY(writeBytes(quotedName, "[Layout]\ntouchx=\"9\\\"2\"\nareas=0\n"));
        const LayoutFileRead quoted = readLayoutFile(quotedName);
        QCOMPARE(quoted.status, LayoutFileStatus::Read);
        QCOMPARE(quoted.texts.fields[TouchX], QString("9\"2"));
    }

    void missingGroupsAndKeysGiveEmptyCells()
    {
        const QString name = path("three.txt");
        QVERIFY(writeBytes(name, layoutThreeAreasTwoGroups));
        LayoutFileRead read = readLayoutFile(name);
        QCOMPARE(read.status, LayoutFileStatus::Read);
        QCOMPARE(read.texts.rows.size(), 3);
        // An absent group gives eight empty cells, not a refusal.
        QCOMPARE(cellList(read.texts.rows[2]), QVector<QString>(8).toList());
        MultiAreaLayout layout;
        AreaRecords records{};
        QVERIFY(applyLayoutTexts(read.texts, layout, records));
        // Apply fills the third row's empty cells: the x0 and y0 cells get 0.0 and the x1 and y1
        // cells 100.0.
        QCOMPARE(cellList(read.texts.rows[2]),
                 (QStringList{"0.0", "0.0", "100.0", "100.0", "0.0", "0.0", "100.0", "100.0"}));
        QCOMPARE(layout.areas, 3);

        // Single layout keys missing: empty fields, which the apply step reads as 0.
        const QString fewKeys = path("few-keys.txt");
        QVERIFY(writeBytes(fewKeys, "[Layout]\nareas=1\n"));
        read = readLayoutFile(fewKeys);
        QCOMPARE(read.status, LayoutFileStatus::Read);
        QCOMPARE(read.texts.fields[TouchX], QString());
        QCOMPARE(read.texts.rows.size(), 1);
        QVERIFY(applyLayoutTexts(read.texts, layout, records));
        QCOMPARE(read.texts.fields[TouchX], QString("100.0"));
    }

    void exportKeepsOtherGroups()
    {
        const QString name = path("stale.txt");
        LayoutTexts four = openedEditorTexts();
        four.rows.append({"1", "2", "3", "4", "5", "6", "7", "8"});
        four.rows.append({"11", "12", "13", "14", "15", "16", "17", "18"});
        four.fields[AreaCount] = "4";
        // Writing four areas and then two leaves the [Area4] group in the file. Only the areas
        // count of the second write decides what is read.
        QVERIFY(writeLayoutFile(name, four));
        QVERIFY(writeLayoutFile(name, openedEditorTexts()));
        const QByteArray bytes = fileBytes(name);
        QVERIFY(bytes.contains("[Area4]\ndispx0=15\n"));
        const LayoutFileRead read = readLayoutFile(name);
        QCOMPARE(read.texts.fields[AreaCount], QString("2"));
        QCOMPARE(read.texts.rows.size(), 2);
        QCOMPARE(cellList(read.texts.rows[1]), cellList(openedEditorTexts().rows[1]));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // written to the file unless "<none>"
        QTest::addColumn<int>("status");
        QTest::newRow("missing file") << QByteArray("<none>") << int(LayoutFileStatus::Unreadable);
        QTest::newRow("no layout group")
            << QByteArray("[General]\nlanguage=1\n[Area1]\nframex0=5\n")
            << int(LayoutFileStatus::NotALayout);
        QTest::newRow("empty file") << QByteArray() << int(LayoutFileStatus::NotALayout);
        // 26 is refused while "25" below reads 25 rows, so 25 areas is the most a file may hold.
        QTest::newRow("26 areas") << QByteArray("[Layout]\ntouchx=9200\nareas=26\n")
                                  << int(LayoutFileStatus::TooManyAreas);
        QTest::newRow("ten million areas")
            << QByteArray("[Layout]\nareas=10000000\n") << int(LayoutFileStatus::TooManyAreas);
        // QSettings would load these as a polygon of over a billion points.
        QTest::newRow("value that names a type")
            << QByteArray("[Layout]\ntouchx=@Variant(\\0\\0\\0GB7x)\nareas=1\n")
            << int(LayoutFileStatus::Unreadable);
        QTest::newRow("quoted value that names a type")
            << QByteArray("[Layout]\ntouchx=\"@Variant(\\0\\0\\0GB7x)\"\n")
            << int(LayoutFileStatus::Unreadable);
        QTest::newRow("hex escape that spells @")
            << QByteArray("[Layout]\ntouchx=\\x40Variant(\\0\\0\\0GB7x)\n")
            << int(LayoutFileStatus::Unreadable);
        QTest::newRow("octal escape that spells @")
            << QByteArray("[Layout]\ntouchx=\\100Variant(\\0\\0\\0GB7x)\n")
            << int(LayoutFileStatus::Unreadable);
        // The header plus 1 << 20 spaces is just over 1 MiB.
        QTest::newRow("over 1 MiB")
            << QByteArray("[Layout]\ntouchx=9200\n") + QByteArray(1 << 20, ' ')
            << int(LayoutFileStatus::Unreadable);
        QTest::newRow("binary junk")
            << QByteArray("\x00\xff\x13[\x80\x01=\n\x00\x00", 10)
            << int(LayoutFileStatus::NotALayout);
    }

    void refusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        // The data tag names the file, so each row writes its own.
        const QString name = path(QString("refused-%1.txt").arg(QTest::currentDataTag()));
        if (bytes != "<none>")
            QVERIFY(writeBytes(name, bytes));
        const LayoutFileRead read = readLayoutFile(name);
        QCOMPARE(int(read.status), status);
        // A refused file still yields LayoutFieldCount empty fields and no rows.
        QCOMPARE(fieldList(read.texts), QVector<QString>(LayoutFieldCount).toList());
        QVERIFY(read.texts.rows.isEmpty());
    }

    void folderIsRefusedAsAFile()
    {
        QCOMPARE(readLayoutFile(m_folder.path()).status, LayoutFileStatus::Unreadable);
    }

    void areaCountsThatAreNotCounts_data()
    {
        QTest::addColumn<QByteArray>("areas");
        QTest::addColumn<int>("rows");
        QTest::newRow("25") << QByteArray("25") << 25;
        // A count that is not a whole non-negative number reads as no rows, while the file still
        // counts as read.
        QTest::newRow("negative") << QByteArray("-3") << 0;
        QTest::newRow("not a number") << QByteArray("two") << 0;
        QTest::newRow("decimal") << QByteArray("2.0") << 0;
        QTest::newRow("nan") << QByteArray("nan") << 0;
    }

    void areaCountsThatAreNotCounts()
    {
        QFETCH(QByteArray, areas);
        QFETCH(int, rows);
        const QString name = path(QString("count-%1.txt").arg(QTest::currentDataTag()));
        QVERIFY(writeBytes(name, "[Layout]\nareas=" + areas + "\n"));
        const LayoutFileRead read = readLayoutFile(name);
        QCOMPARE(read.status, LayoutFileStatus::Read);
        QCOMPARE(read.texts.rows.size(), rows);
    }

    // An import reads the file as it is now, also when it was changed within the time stamp's
    // tick at the same size after an export or an earlier import of it.
    void importReadsTheFileAsItIsNow()
    {
        const QString name = path("changed.txt");
        QVERIFY(writeLayoutFile(name, openedEditorTexts()));
        QCOMPARE(readLayoutFile(name).texts.rows.size(), 2);
        QByteArray bytes = fileBytes(name);
        QVERIFY(bytes.contains("areas=2\n") && bytes.contains("touchx=9200.0\n"));
        // Both swaps keep the length ("areas=2" to "areas=1", "9200.0" to "1234.5"), so the file
        // size is unchanged and only its contents show the change.
        bytes.replace("areas=2\n", "areas=1\n").replace("touchx=9200.0\n", "touchx=1234.5\n");
        QVERIFY(rewriteWithinOneTick(name, bytes));
        const LayoutFileRead read = readLayoutFile(name);
        QCOMPARE(read.status, LayoutFileStatus::Read);
        QCOMPARE(read.texts.fields[TouchX], QString("1234.5"));
        QCOMPARE(read.texts.rows.size(), 1);
    }

    void exportFailureIsReported()
    {
        LayoutTexts texts = openedEditorTexts();
        // A folder in the way of the file, and a file in the way of its folder.
        QVERIFY(!writeLayoutFile(m_folder.path(), texts));
        QVERIFY(writeBytes(path("plain"), "x"));
        QVERIFY(!writeLayoutFile(path("plain/layout.txt"), texts));
        // The failed write leaves the blocking file as it was.
        QCOMPARE(fileBytes(path("plain")), QByteArray("x"));
    }

    void exportCreatesTheFolderAndImportDoesNot()
    {
        QTemporaryDir work;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        const QString folder = layoutFolder();
        // layoutFolder is the calibrate folder under the current directory, which is why the test
        // first moves into a fresh one.
        QCOMPARE(folder, QDir::currentPath() + "/calibrate/");
        QCOMPARE(readLayoutFile(folder + "layout.txt").status, LayoutFileStatus::Unreadable);
        // Reading from the absent folder must not create it.
        const bool absentAfterImport = !QFileInfo::exists(folder);
        const bool made = makeLayoutFolder() && QFileInfo(folder).isDir();
        const bool written = writeLayoutFile(folder + "layout.txt", openedEditorTexts());
        // The results are kept in flags and the current directory is restored before any QVERIFY.
        // A failing QVERIFY returns at once and would leave the process inside a folder that is
        // removed when work goes out of scope.
        QDir::setCurrent(before);
        QVERIFY(absentAfterImport);
        QVERIFY(made);
        QVERIFY(written);
    }
};

QTEST_GUILESS_MAIN(tst_layoutfile)
#include "tst_layoutfile.moc"
