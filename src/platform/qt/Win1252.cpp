#include "platform/qt/Win1252.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <array>

namespace kt {

namespace {

// Code points of bytes 0x80..0x9F; 0 where Windows-1252 leaves the byte undefined.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t Decode(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0) {
        return kHigh[b - 0x80];
    }
    return b;  // ASCII, Latin-1 range, and the undefined bytes as C1 controls
}

std::optional<char> Encode(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] == 0) {
        return static_cast<char>(c);  // the undefined bytes come back as they went
    }
    return std::nullopt;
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
        const QString code =
            QStringLiteral("%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
        named.append(QString::fromUcs4(&c, 1) + QStringLiteral(" (U+") + code + QLatin1Char(')'));
    }
    return named.join(QStringLiteral(", "));
}

QString PathToQString(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathFromQString(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace kt
