#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <span>
#include <utility>

namespace common {

// Files of fixed-size records without a header, every field a length-prefixed windows-1252
// string: one length byte, then exactly `width` bytes. The bytes after the text inside a
// field carry no meaning and are ignored when read; a new record writes them as zeros.
// The validator's store and the sellers file it receives are files of this kind, read and
// written by the validator and by the main program's exchange with it.
class FixedRecordFormat
{
public:
    using Field = std::pair<const char*, int>; // name and width
    FixedRecordFormat(std::initializer_list<Field> fields) : FixedRecordFormat(std::span(fields)) {}
    explicit FixedRecordFormat(std::span<const Field> fields);

    // The bytes of one record of these fields: a length byte and the width of each.
    static constexpr int recordSizeOf(std::span<const Field> fields)
    {
        int size = 0;
        for (const Field& field : fields)
            size += 1 + field.second;
        return size;
    }

    int recordSize() const { return m_size; }
    int fieldCount() const { return int(m_widths.size()); }
    int width(int field) const { return m_widths.at(field); }
    int offset(int field) const { return m_offsets.at(field); }
    const QString& name(int field) const { return m_names.at(field); }

    // One record from its field texts, in field order (missing values are empty). Text is
    // written in windows-1252 and cut at the field's width.
    QByteArray encode(const QStringList& values) const;

    // The field texts of one record of exactly recordSize() bytes. A length byte above the
    // field's width marks a damaged field: its text is read up to the width and `damaged`
    // (when given) is set.
    QStringList decode(QByteArrayView record, bool* damaged = nullptr) const;

    // True when a length byte of the record is above its field's width.
    bool isDamaged(QByteArrayView record) const;

    // A field that holds only digits, as a number; -1 when it holds anything else or
    // nothing. Read straight from the bytes, for searching large files.
    qint64 number(QByteArrayView record, int field) const;

    // One field of a record, as decode() reads it.
    QString field(QByteArrayView record, int field, bool* damaged = nullptr) const;

private:
    QStringList m_names;
    QList<int> m_widths;
    QList<int> m_offsets;
    int m_size = 0;
};

// What a whole file of fixed records holds: its whole records, the bytes of an incomplete
// last record and the positions (0-based) of records with a damaged length byte.
struct FixedRecordScan
{
    QList<QStringList> records;
    qsizetype trailingBytes = 0;
    QList<int> damagedRecords;
    bool intact() const { return trailingBytes == 0 && damagedRecords.isEmpty(); }
};
FixedRecordScan scanFixedRecords(const FixedRecordFormat& format, QByteArrayView bytes);

// Windows-1252 can hold this text as it stands (every character has a byte of its own).
bool ansiCanHold(const QString& text);

// The record of a validated card in the validator's store `CartelasValidas.dat`.
struct TRegCartelaValida
{
    // The size of one record, for every reader and writer of the store and of the files
    // exported from it (checked against the fields at build time).
    static constexpr int kSize = 249;

    QString Cartela;
    QString Validado;
    QString Comprador;
    QString Endereco;
    QString Cidade;
    QString Fone;
    QString Tipo;
    QString Data;
    QString Vendedor;

    static const FixedRecordFormat& format();
    QByteArray encode() const;
    static TRegCartelaValida fromFields(const QStringList& fields);
    static TRegCartelaValida decode(QByteArrayView record, bool* damaged = nullptr);
    bool operator==(const TRegCartelaValida&) const = default;
};

// The record of a seller in the sellers file `TabVendedor.dat`, 127 bytes.
struct TRegVendedorExp
{
    QString Codvend;
    QString Nome;
    QString Documento;
    QString Cidade;

    static const FixedRecordFormat& format();
    QByteArray encode() const;
    static TRegVendedorExp fromFields(const QStringList& fields);
    static TRegVendedorExp decode(QByteArrayView record, bool* damaged = nullptr);
    bool operator==(const TRegVendedorExp&) const = default;
};

// A seller code as the sellers file holds it: at least three digits with leading zeros.
// The field holds three characters, so a code above 999 (or below 0) cannot be written:
// that throws common::UserError.
QString sellerCodeText(int code);

} // namespace common
