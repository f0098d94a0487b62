/*
 * Converts text in both directions between QString and the program's byte strings. The
 * Windows-1252 conversions go through Decode and Encode one UTF-16 unit at a time, while the two
 * functions that report characters walk whole code points, so a surrogate pair counts as one
 * character there. Paths bypass that table.
 */
#include "platform/qt/Win1252.h"

#include <QFile>
#include <QList>
#include <QStringList>

#include "platform/Utf8.h"

namespace kt {

namespace {

char16_t Decode(unsigned char b) {
    return static_cast<char16_t>(Win1252CodePoint(b));
}

std::optional<char> Encode(char16_t c) {
    return Win1252Byte(c);
}

}  // namespace

QString ToQString(const std::string& bytes) {
    QString s;
    s.reserve(static_cast<qsizetype>(bytes.size()));
    for (char b : bytes) {
        s.append(QChar(Decode(static_cast<unsigned char>(b))));
    }
    return s;
}

std::optional<std::string> FromQString(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        const std::optional<char> b = Encode(c.unicode());
        if (!b) {
            return std::nullopt;
        }
        out.push_back(*b);
    }
    return out;
}

std::string FromQStringLossy(const QString& text) {
    std::string out;
    for (QChar c : text) {
        out.push_back(Encode(c.unicode()).value_or('?'));
    }
    return out;
}

QString UnencodableCharacters(const QString& text) {
    QList<char32_t> bad;
    for (const char32_t c : text.toUcs4()) {
        // The range check must come first: the cast would cut U+10041 to U+0041, an "A", and count
        // it as encodable.
        const bool encodable = c <= 0xFFFF && Encode(static_cast<char16_t>(c)).has_value();
        if (!encodable && !bad.contains(c)) {
            bad.append(c);
        }
    }
    return QString::fromUcs4(bad.constData(), bad.size());
}

QString NamedCharacters(const QString& text) {
    QStringList named;
    for (const char32_t c : text.toUcs4()) {
        // Pads to at least four hex digits: 3A9 becomes 03A9, while 1F600 keeps its five.
        const QString code =
            QStringLiteral("%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
        named.append(QString::fromUcs4(&c, 1) + QStringLiteral(" (U+") + code + QLatin1Char(')'));
    }
    return named.join(QStringLiteral(", "));
}

// On Windows the program's path texts are UTF-8 (platform/SystemPath.h); the local 8-bit code
// page that QFile's names use there would lose characters.
QString PathToQString(const std::string& path) {
#ifdef Q_OS_WIN
    return QString::fromUtf8(path);
#else
    return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}

std::string PathFromQString(const QString& path) {
#ifdef Q_OS_WIN
    return path.toUtf8().toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

}  // namespace kt
