/*
 * Gives each service error kind the short text that log lines print for it.
 */
#include "platform/servicelayer.h"

QString errorKindName(ServiceErrorKind kind)
{
    switch (kind) {
    case ServiceErrorKind::None:
        return QStringLiteral("success");
    case ServiceErrorKind::Unavailable:
        return QStringLiteral("unavailable");
    case ServiceErrorKind::AccessDenied:
        return QStringLiteral("access denied");
    case ServiceErrorKind::NotFound:
        return QStringLiteral("not found");
    case ServiceErrorKind::Unsupported:
        return QStringLiteral("not supported on this system");
    case ServiceErrorKind::Failed:
        return QStringLiteral("failed");
    case ServiceErrorKind::TimedOut:
        return QStringLiteral("timed out");
    }
    // Reached only for a value outside the enumerators, which gets an empty text.
    return QString();
}
