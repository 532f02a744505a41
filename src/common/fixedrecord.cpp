/*
 * Reads and writes files of fixed-size records whose fields are each a length byte followed by a
 * fixed width of windows-1252 bytes, converting through its own table. FixedRecordFormat works out
 * each field's offset once; each record struct keeps one static format, encodes its members in
 * field order and decodes back through fromFields. scanFixedRecords walks a whole file, collecting
 * damaged records and leftover bytes.
 */
#include "common/fixedrecord.h"

#include "common/ansi.h"
#include "common/usererror.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace common {

namespace {

// Windows-1252 by table: the record files hold hundreds of thousands of short fields, too
// many for a converter per field. 0x80-0x9F differ from Latin-1; the five bytes Windows
// leaves undefined there read as the control characters of the same value.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeAnsi(QByteArrayView bytes)
{
    // Each byte becomes one UTF-16 unit, so the string is sized once and filled in place; only
    // 0x80-0x9F go through kHigh, so 0x80 reads as the euro sign U+20AC.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const quint8 b = quint8(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

// Characters windows-1252 cannot hold become "?".
QByteArray encodeAnsi(const QString& text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        char byte = '?';
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            byte = char(c);
        } else {
            // A linear search of the 32 entries; the five undefined bytes map to themselves, so
            // U+0081 encodes back to 0x81.
            for (int k = 0; k < 32; ++k)
                if (kHigh[k] == c) {
                    byte = char(0x80 + k);
                    break;
                }
        }
        out[i] = byte;
    }
    return out;
}

} // namespace

FixedRecordFormat::FixedRecordFormat(std::span<const Field> fields)
{
    // Each field takes one length byte plus its width: widths 3 and 50 sit at offsets 0 and 4, and
    // the record is 55 bytes.
    for (const auto& [name, width] : fields) {
        m_names << QString::fromLatin1(name);
        m_widths << width;
        m_offsets << m_size;
        m_size += 1 + width;
    }
}

QByteArray FixedRecordFormat::encode(const QStringList& values) const
{
    QByteArray out(m_size, '\0');
    for (int i = 0; i < fieldCount(); ++i) {
        // Cutting to the width before encoding keeps the text inside its field, since encodeAnsi
        // writes one byte per UTF-16 unit; a missing value reads as empty.
        const QByteArray text = encodeAnsi(values.value(i).left(m_widths.at(i)));
        out[m_offsets.at(i)] = char(quint8(text.size()));
        std::copy(text.begin(), text.end(), out.begin() + m_offsets.at(i) + 1);
    }
    return out;
}

QString FixedRecordFormat::field(QByteArrayView record, int field, bool* damaged) const
{
    const int at = m_offsets.at(field);
    const int width = m_widths.at(field);
    int length = quint8(record.at(at));
    // An oversized length byte cannot be trusted, so the text is read only up to the width and the
    // record is flagged, while reading goes on.
    if (length > width) {
        if (damaged)
            *damaged = true;
        length = width;
    }
    return decodeAnsi(record.sliced(at + 1, length));
}

QStringList FixedRecordFormat::decode(QByteArrayView record, bool* damaged) const
{
    QStringList out;
    out.reserve(fieldCount());
    for (int i = 0; i < fieldCount(); ++i)
        out << field(record, i, damaged);
    return out;
}

bool FixedRecordFormat::isDamaged(QByteArrayView record) const
{
    for (int i = 0; i < fieldCount(); ++i)
        if (quint8(record.at(m_offsets.at(i))) > m_widths.at(i))
            return true;
    return false;
}

qint64 FixedRecordFormat::number(QByteArrayView record, int field) const
{
    const int at = m_offsets.at(field);
    const int length = std::min<int>(quint8(record.at(at)), m_widths.at(field));
    // More than 18 digits could overflow qint64, so such a field counts as no number, as an empty
    // one does.
    if (length == 0 || length > 18)
        return -1;
    qint64 n = 0;
    for (int i = 1; i <= length; ++i) {
        const char c = record.at(at + i);
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

FixedRecordScan scanFixedRecords(const FixedRecordFormat& format, QByteArrayView bytes)
{
    FixedRecordScan scan;
    const qsizetype size = format.recordSize();
    // Only whole records are decoded; the remainder is only counted, in trailingBytes.
    const qsizetype whole = bytes.size() / size;
    scan.trailingBytes = bytes.size() % size;
    scan.records.reserve(whole);
    for (qsizetype i = 0; i < whole; ++i) {
        // Reset for each record, so a flag marks only its own record.
        bool damaged = false;
        scan.records << format.decode(bytes.sliced(i * size, size), &damaged);
        if (damaged)
            scan.damagedRecords << int(i);
    }
    return scan;
}

bool ansiCanHold(const QString& text)
{
    QStringEncoder encoder("windows-1252", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError() || bytes.size() != text.size())
        return false;
    // The encoder may stand a replacement byte in for a character it cannot hold: the
    // text must come back unchanged.
    return fromAnsi(bytes) == text;
}

const FixedRecordFormat& TRegCartelaValida::format()
{
    static constexpr FixedRecordFormat::Field kFields[] = {
        {"Cartela", 10}, {"Validado", 3}, {"Comprador", 50}, {"Endereco", 60}, {"Cidade", 30},
        {"Fone", 15},    {"Tipo", 10},    {"Data", 12},      {"Vendedor", 50}};
    // The build fails unless the nine fields make 249 bytes: 11+4+51+61+31+16+11+13+51.
    static_assert(FixedRecordFormat::recordSizeOf(kFields) == kSize);
    static const FixedRecordFormat f(kFields);
    return f;
}

QByteArray TRegCartelaValida::encode() const
{
    return format().encode({Cartela, Validado, Comprador, Endereco, Cidade, Fone, Tipo, Data, Vendedor});
}

TRegCartelaValida TRegCartelaValida::fromFields(const QStringList& f)
{
    return {f.value(0), f.value(1), f.value(2), f.value(3), f.value(4),
            f.value(5), f.value(6), f.value(7), f.value(8)};
}

TRegCartelaValida TRegCartelaValida::decode(QByteArrayView record, bool* damaged)
{
    return fromFields(format().decode(record, damaged));
}

const FixedRecordFormat& TRegVendedorExp::format()
{
    // With their length bytes these widths make the 127-byte record: 4+51+31+41.
    static const FixedRecordFormat f{{"Codvend", 3}, {"Nome", 50}, {"Documento", 30}, {"Cidade", 40}};
    return f;
}

QByteArray TRegVendedorExp::encode() const
{
    return format().encode({Codvend, Nome, Documento, Cidade});
}

TRegVendedorExp TRegVendedorExp::fromFields(const QStringList& f)
{
    return {f.value(0), f.value(1), f.value(2), f.value(3)};
}

TRegVendedorExp TRegVendedorExp::decode(QByteArrayView record, bool* damaged)
{
    return fromFields(format().decode(record, damaged));
}

QString sellerCodeText(int code)
{
    // The code must fit the three-character Codvend field: 7 gives "007".
    if (code < 0 || code > 999)
        throw UserError(
            QStringLiteral("O código de vendedor %1 não cabe no arquivo de vendedores do Validador, "
                           "que guarda códigos de até 3 dígitos (000 a 999). Mude o código desse "
                           "vendedor para um número até 999 e repita a transferência.")
                .arg(code));
    return QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
}

} // namespace common
