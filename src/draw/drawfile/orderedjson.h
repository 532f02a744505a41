#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace drawfile {

// A JSON value as the system's exchanged files hold it: texts, objects whose members keep
// the order in which they were written (the external screen reads some of them by
// position), and arrays. Numbers and literals (true, false, null) met while reading are
// kept as their text, marked as literals so that a reader can tell them from texts.
class OrderedJson
{
public:
    enum class Kind { String, Object, Array, Literal };

    OrderedJson() = default;
    static OrderedJson string(const QString& text);
    static OrderedJson object();
    static OrderedJson array();
    static OrderedJson literal(const QString& text);

    Kind kind() const { return m_kind; }
    bool isObject() const { return m_kind == Kind::Object; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isString() const { return m_kind == Kind::String; }
    const QString& text() const { return m_text; }

    // Members of an object (in order) or elements of an array (names empty).
    int size() const { return int(m_members.size()); }
    const QString& nameAt(int i) const { return m_members[i].first; }
    const OrderedJson& valueAt(int i) const { return m_members[i].second; }
    // The first member of that name, or nullptr.
    const OrderedJson* member(const QString& name) const;

    OrderedJson& add(const QString& name, const OrderedJson& value);
    OrderedJson& add(const QString& name, const QString& text) { return add(name, string(text)); }
    OrderedJson& append(const OrderedJson& element);

private:
    Kind m_kind = Kind::String;
    QString m_text;
    QList<QPair<QString, OrderedJson>> m_members;
};

// The readable layout of the system's JSON files: an object is "{", CR LF, its members one
// per line two blanks deeper than the line that opens it, separated by "," and CR LF, then
// CR LF and "}" at the opening line's indentation; an empty object is "{}" (arrays alike
// with "[" and "]"). A member is "name":value without blanks. Texts are UTF-8 without a
// byte-order mark, with \" \\ \/ \b \t \n \f \r and \u00XX for other control characters.
// The document ends with one CR LF.
QByteArray render(const OrderedJson& root);

// One text as written inside quotation marks (without them).
QByteArray escaped(const QString& text);

// Reads a JSON document keeping the order of members. A byte-order mark and blanks between
// tokens are accepted. On a malformed document returns a text and sets `ok` false.
OrderedJson parse(const QByteArray& bytes, bool* ok = nullptr, QString* error = nullptr);

// Writes a file whole: the bytes go to a temporary file beside it, which then replaces
// it, so that a reader polling the file never meets half of it. False with `error` set
// when the file cannot be written; the former file is left as it was then. A link in the
// file's place is replaced, never written through. The new file takes `permissions` when
// given, else those of the file it replaces.
bool writeWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                std::optional<QFileDevice::Permissions> permissions = std::nullopt);

} // namespace drawfile
