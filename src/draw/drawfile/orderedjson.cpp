/*
 * Holds JSON values whose object members keep their written order, and moves them to and from
 * bytes. Values are built with the factories and add/append, written by render through
 * renderValue, and read back by parse through Parser, a recursive-descent reader that throws a
 * QString on the first error; parse catches it. writeWhole hands finished bytes to
 * platform::writeWholeFile so that the whole file replaces the old one.
 */
#include "draw/drawfile/orderedjson.h"

#include "platform/durablefile.h"

#include <QFileInfo>

namespace drawfile {

// A default-constructed value is already a String with empty text; the factories only set the kind
// and its text.
OrderedJson OrderedJson::string(const QString& text)
{
    OrderedJson v;
    v.m_kind = Kind::String;
    v.m_text = text;
    return v;
}

OrderedJson OrderedJson::literal(const QString& text)
{
    OrderedJson v;
    v.m_kind = Kind::Literal;
    v.m_text = text;
    return v;
}

OrderedJson OrderedJson::object()
{
    OrderedJson v;
    v.m_kind = Kind::Object;
    return v;
}

OrderedJson OrderedJson::array()
{
    OrderedJson v;
    v.m_kind = Kind::Array;
    return v;
}

// A linear scan that returns the first match, so with duplicate names the later ones are never
// found by name.
const OrderedJson* OrderedJson::member(const QString& name) const
{
    for (const auto& m : m_members)
        if (m.first == name)
            return &m.second;
    return nullptr;
}

// Appends without checking for an existing name, keeping duplicates, and returns *this so that
// calls chain as in drawDocument.
OrderedJson& OrderedJson::add(const QString& name, const OrderedJson& value)
{
    m_members.append({name, value});
    return *this;
}

OrderedJson& OrderedJson::append(const OrderedJson& element)
{
    m_members.append({QString(), element});
    return *this;
}

// Works on the UTF-8 bytes one at a time: bytes 0x80 and above are copied unchanged, so multi-byte
// characters stay whole, and '/' is written as \/.
QByteArray escaped(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 8);
    static const char hex[] = "0123456789ABCDEF";
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += char(c);
            }
        }
    }
    return out;
}

namespace {

// `level` is the nesting depth of the line that opens the value: members are indented (level+1)*2
// blanks and the closing bracket level*2, so root members get two blanks and those of an object
// inside them four.
void renderValue(const OrderedJson& v, int level, QByteArray& out)
{
    if (v.kind() == OrderedJson::Kind::String) {
        out += '"' + escaped(v.text()) + '"';
        return;
    }
    if (v.kind() == OrderedJson::Kind::Literal) {
        // Literals are written bare, unquoted, as their text.
        out += v.text().toLatin1();
        return;
    }
    const char open = v.isArray() ? '[' : '{';
    const char close = v.isArray() ? ']' : '}';
    // An empty object or array is written as two brackets with no line break.
    if (v.size() == 0) {
        out += open;
        out += close;
        return;
    }
    const QByteArray inner((level + 1) * 2, ' ');
    out += open;
    out += "\r\n";
    for (int i = 0; i < v.size(); ++i) {
        if (i > 0)
            out += ",\r\n";
        out += inner;
        // Only objects write names; array elements carry empty names that are skipped here.
        if (!v.isArray())
            out += '"' + escaped(v.nameAt(i)) + "\":";
        renderValue(v.valueAt(i), level + 1, out);
    }
    out += "\r\n";
    out += QByteArray(level * 2, ' ');
    out += close;
}

// Keeps a reference to the bytes and a cursor m_at into them; it must not outlive the array it was
// given, which parse guarantees by holding both in one call.
class Parser
{
public:
    explicit Parser(const QByteArray& b) : m_b(b)
    {
        // A UTF-8 byte-order mark is skipped, not kept as text.
        if (m_b.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
    }
    OrderedJson document()
    {
        OrderedJson v = value();
        blanks();
        // Anything but blanks after the first complete value is refused.
        if (m_at != m_b.size())
            fail(QStringLiteral("texto após o fim do documento"));
        return v;
    }
    QString error;

private:
    [[noreturn]] void fail(const QString& what)
    {
        throw QStringLiteral("JSON inválido na posição %1: %2").arg(m_at).arg(what);
    }
    void blanks()
    {
        while (m_at < m_b.size() &&
               (m_b[m_at] == ' ' || m_b[m_at] == '\t' || m_b[m_at] == '\r' || m_b[m_at] == '\n'))
            ++m_at;
    }
    // Skips blanks first, so blanks are accepted before every token; reaching the end here is an
    // error.
    char peek()
    {
        blanks();
        if (m_at >= m_b.size())
            fail(QStringLiteral("fim inesperado"));
        return m_b[m_at];
    }
    void expect(char c)
    {
        if (peek() != c)
            fail(QStringLiteral("esperado '%1'").arg(QLatin1Char(c)));
        ++m_at;
    }
    OrderedJson value()
    {
        const char c = peek();
        if (c == '{') {
            ++m_at;
            OrderedJson o = OrderedJson::object();
            if (peek() == '}') {
                ++m_at;
                return o;
            }
            for (;;) {
                if (peek() != '"')
                    fail(QStringLiteral("esperado nome"));
                const QString name = string();
                expect(':');
                // A repeated name is added again, not replaced.
                o.add(name, value());
                // The byte after a member is consumed before it is tested: '}' ends the object,
                // ',' asks for another member, and anything else fails.
                const char n = peek();
                ++m_at;
                if (n == '}')
                    return o;
                if (n != ',')
                    fail(QStringLiteral("esperado ',' ou '}'"));
            }
        }
        if (c == '[') {
            ++m_at;
            OrderedJson a = OrderedJson::array();
            if (peek() == ']') {
                ++m_at;
                return a;
            }
            for (;;) {
                a.append(value());
                const char n = peek();
                ++m_at;
                if (n == ']')
                    return a;
                if (n != ',')
                    fail(QStringLiteral("esperado ',' ou ']'"));
            }
        }
        if (c == '"')
            return OrderedJson::string(string());
        // A number or a literal, kept as its text.
        const int start = m_at;
        // Takes the longest run of these characters and keeps it as literal text, e.g. 12, -1.5e3
        // or null.
        while (m_at < m_b.size() && QByteArrayView("+-.0123456789eEtruefalsn").contains(m_b[m_at]))
            ++m_at;
        if (m_at == start)
            fail(QStringLiteral("valor inesperado"));
        return OrderedJson::literal(QString::fromLatin1(m_b.mid(start, m_at - start)));
    }
    int hex4()
    {
        if (m_at + 4 > m_b.size())
            fail(QStringLiteral("\\u incompleto"));
        bool ok = false;
        // Four hex digits read with base 16; the bounds test above keeps mid from running short.
        const int v = m_b.mid(m_at, 4).toInt(&ok, 16);
        if (!ok)
            fail(QStringLiteral("\\u inválido"));
        m_at += 4;
        return v;
    }
    QString string()
    {
        ++m_at; // the opening quotation mark
        QByteArray raw;
        QString out;
        auto flush = [&] {
            out += QString::fromUtf8(raw);
            raw.clear();
        };
        for (;;) {
            if (m_at >= m_b.size())
                fail(QStringLiteral("texto sem fim"));
            const char c = m_b[m_at++];
            if (c == '"')
                break;
            // An unescaped control byte inside a text is refused.
            if (static_cast<unsigned char>(c) < 0x20)
                fail(QStringLiteral("caractere de controle dentro de texto"));
            if (c != '\\') {
                raw += c;
                continue;
            }
            if (m_at >= m_b.size())
                fail(QStringLiteral("texto sem fim"));
            const char e = m_b[m_at++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                raw += e;
                break;
            case 'b':
                raw += '\b';
                break;
            case 't':
                raw += '\t';
                break;
            case 'n':
                raw += '\n';
                break;
            case 'f':
                raw += '\f';
                break;
            case 'r':
                raw += '\r';
                break;
            case 'u': {
                flush();
                const int u = hex4();
                if (u >= 0xD800 && u < 0xDC00 && m_at + 6 <= m_b.size() && m_b[m_at] == '\\' &&
                    m_b[m_at + 1] == 'u') {
                    m_at += 2;
                    const int low = hex4();
                    const char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
                    out += QString::fromUcs4(&cp, 1);
                } else {
                    // Any other code unit is added as it is.
                    out += QChar(u);
                }
                break;
            }
            default:
                fail(QStringLiteral("escape inválido"));
            }
        }
        flush();
        return out;
    }

    const QByteArray& m_b;
    int m_at = 0;
};

} // namespace

QByteArray render(const OrderedJson& root)
{
    QByteArray out;
    renderValue(root, 0, out);
    // The document ends with a single CR LF after the root's closing bracket.
    out += "\r\n";
    return out;
}

OrderedJson parse(const QByteArray& bytes, bool* ok, QString* error)
{
    // On failure the default value is returned, an empty String, and `error` receives the message
    // with the byte position.
    Parser p(bytes);
    try {
        OrderedJson v = p.document();
        if (ok)
            *ok = true;
        return v;
    } catch (const QString& e) {
        if (ok)
            *ok = false;
        if (error)
            *error = e;
    }
    return {};
}

bool writeWhole(const QString& path, const QByteArray& bytes, QString* error,
                std::optional<QFileDevice::Permissions> permissions)
{
    // The folder may be a share that another computer writes, where a link could stand in
    // the file's place: the bytes go to a file made new beside it (never through a name
    // found there) and a rename puts that file in the place of the name, a link included,
    // so nothing outside the folder is ever written.
    const QFileInfo target(path);
    platform::WholeFile how;
    // Readable by the other programs as the file it replaces was (a new one as files are
    // made here); a link lends nothing of its target.
    how.permissions = permissions ? *permissions
                      : target.isFile() && !target.isSymLink()
                          ? target.permissions()
                          : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    how.syncFolder = false;
    // The absolute path is handed on, so a relative `path` is resolved against the current folder
    // here.
    return platform::writeWholeFile(target.absoluteFilePath(), bytes, how, error);
}

} // namespace drawfile
