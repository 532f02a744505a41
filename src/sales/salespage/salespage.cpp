/*
 * Writes the HTML sales page: a fixed head holding the buy-box script and style, one table per
 * offered card, then the closing tags. SalesPageWriter converts each line with common::toAnsi,
 * ends it with CR LF and hands its buffer to the device in chunks. Its constructor writes the
 * head, addCard appends cards and finish closes and flushes, in that order. writeSalesPage runs
 * the writer inside platform::writeWholeFile, streaming the chosen cards from the card table, and
 * turns a failed write into a common::UserError or an unconfirmed outcome.
 */
#include "sales/salespage/salespage.h"

#include "common/ansi.h"
#include "common/usererror.h"
#include "data/table.h"
#include "platform/durablefile.h"
#include "sales/orders/orderlabels.h"
#include "sales/salespage/pagecards.h"
#include "sales/salespage/pagetext.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace sales {

namespace {

// Buffered bytes that trigger a write to the device. A page is handed over in 256 KiB chunks
// rather than built whole in memory.
constexpr qsizetype kFlushBytes = 256 * 1024;

// The line of the script that builds the order from the buy box's fields, with the labels
// the validation window reads back.
QString orderScript()
{
    using namespace sales::orders;
    // Each label starts with a line break inside the string, so every field of the order lands on
    // its own line. scriptString turns that break into \n and escapes the label for the
    // double-quoted literal it sits in.
    const auto label = [](OrderField f) {
        return QStringLiteral("\"") + scriptString(QStringLiteral("\n") + orderBoldLabel(f)) +
               QStringLiteral("\"");
    };
    // The order text is built in this sequence: the first line and card label, the card the buyer
    // chose (numCartelaEsc), name, address, city with its UF, phone, and finally the block. The
    // block stays last because readOrderBlock takes it from the order's last line. The card
    // follows the first line, where readOrder looks for its card line.
    return QStringLiteral(
               "  var texto = \"%1\" + numCartelaEsc + %2 + nome + %3 + endereco + %4 + cidade + %5 + "
               "fone + %6 + BlocoCartela;")
        .arg(scriptString(orderFirstLine() + QStringLiteral("\n") + orderBoldLabel(OrderField::Card)),
             label(OrderField::Name), label(OrderField::Address), label(OrderField::City),
             label(OrderField::Phone), label(OrderField::Block));
}

// The page before the first card: head, script, style, body and the buy box.
QStringList pageStart(const SalesPageOptions& o)
{
    // This is the text readOrderBlock parses back. blockFrom 1 and blockTo 20 give "1" +
    // orderBlockJoiner() + "20", escaped to sit inside the BlocoCartela string.
    const QString block = scriptString(QString::number(o.blockFrom) + sales::orders::orderBlockJoiner() +
                                       QString::number(o.blockTo));
    // The link the Enviar button opens. enviarMensagem appends the order after "&text=" through
    // encodeURIComponent. scriptString keeps a quote in the address or phone from ending the
    // script string it is placed in.
    const QString sendPage = scriptString(o.sendAddress + QStringLiteral("/send?phone=55") + o.ddd + o.phone +
                                          QStringLiteral("&text="));
    // The empty first entry makes the file start with a blank line before <!doctype html>. Option
    // values go through htmlText where they land in markup, like the PIX kind and the key in the
    // textarea.
    return {
        QString(),
        QStringLiteral("<!doctype html>"),
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">"),
        QStringLiteral("<title>Cartelas de Bingo Virtuais</title>"),
        QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
        QStringLiteral("<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">"),
        QStringLiteral("<meta name=\"language\" content=\"pt-BR\">"),
        QStringLiteral("<meta name=\"rating\" content=\"general\">"),
        QStringLiteral("<meta name=\"distribution\" content=\"global\">"),
        QStringLiteral("</head>"),
        QStringLiteral("<script>"),
        QStringLiteral("var numCartelaEsc = \"\";"),
        QStringLiteral("var BlocoCartela = \"%1\";").arg(block),
        QStringLiteral("var celular = \"\";"),
        QStringLiteral("function CopiarPix() {"),
        QStringLiteral("  var chave = document.getElementById(\"ChavePix\");"),
        QStringLiteral("  chave.select();"),
        QStringLiteral("  document.execCommand(\"copy\");"),
        QStringLiteral(
            "  alert(\"Pix Copiado com Sucesso! Mas ENVIE antes os dados preenchidos aqui,  para em "
            "seguida COLAR o PIX no aplicativo e posteriormente enviar também o COMPROVANTE.\");"),
        QStringLiteral("}"),
        QStringLiteral("function mostrarPremios(message) {"),
        QStringLiteral("  alert(message);"),
        QStringLiteral("}"),
        QStringLiteral("function mostrarForm(tipo, cartela) {"),
        QStringLiteral("  if (tipo == \"mostrar\") {"),
        QStringLiteral("    document.getElementById(\"ModalForm\").style.display = \"block\";"),
        QStringLiteral(
            "    document.getElementById(\"numcart\").innerHTML = \"<b>\" + cartela + \"</b><br><br>\";"),
        QStringLiteral("    numCartelaEsc = cartela;"),
        QStringLiteral("  } else {"),
        QStringLiteral("    document.getElementById(\"ModalForm\").style.display = \"none\";"),
        QStringLiteral("    document.getElementById(\"numcart\").textContent = cartela;"),
        QStringLiteral("  }"),
        QStringLiteral("}"),
        QStringLiteral("function enviarMensagem() {"),
        QStringLiteral("  var nome = document.getElementById(\"nomeCP\").value;"),
        QStringLiteral("  var endereco = document.getElementById(\"enderecoCP\").value;"),
        QStringLiteral("  var cidade = document.getElementById(\"cidadeCP\").value + \"/\" + "
                       "document.getElementById(\"ufCP\").value;"),
        QStringLiteral("  var fone = document.getElementById(\"N_celularCP\").value;"),
        orderScript(),
        QStringLiteral("  window.open(\"%1\" + encodeURIComponent(texto), \"_blank\");").arg(sendPage),
        QStringLiteral("}"),
        QStringLiteral("function topFunction() {"),
        QStringLiteral("  document.body.scrollTop = 0;"),
        QStringLiteral("  document.documentElement.scrollTop = 0;"),
        QStringLiteral("}"),
        QStringLiteral("window.onscroll = function() {"),
        QStringLiteral("  var inicio = document.getElementById(\"BtnInicio\");"),
        QStringLiteral("  if (document.body.scrollTop > 20 || document.documentElement.scrollTop > 20) {"),
        QStringLiteral("    inicio.style.display = \"block\";"),
        QStringLiteral("  } else {"),
        QStringLiteral("    inicio.style.display = \"none\";"),
        QStringLiteral("  }"),
        QStringLiteral("};"),
        QStringLiteral("function Maiuscula(campo) {"),
        QStringLiteral("  campo.value = campo.value.toUpperCase();"),
        QStringLiteral("}"),
        QStringLiteral("function phoneMask(value) {"),
        QStringLiteral("  if (!value) return \"\";"),
        QStringLiteral("  value = value.replace(/\\D/g, \"\");"),
        QStringLiteral("  value = value.replace(/(\\d{2})(\\d)/, \"($1) $2\");"),
        QStringLiteral("  value = value.replace(/(\\d)(\\d{4})$/, \"$1-$2\");"),
        QStringLiteral("  return value;"),
        QStringLiteral("}"),
        QStringLiteral("function handlePhone(event) {"),
        QStringLiteral("  var campo = event.target;"),
        QStringLiteral("  campo.value = phoneMask(campo.value);"),
        QStringLiteral("}"),
        QStringLiteral("function valorCampo(id) {"),
        QStringLiteral("  return document.getElementById(id).value;"),
        QStringLiteral("}"),
        QStringLiteral("function GravarDadosLocal() {"),
        QStringLiteral("  try {"),
        QStringLiteral("    localStorage.setItem(\"nomeGV\", valorCampo(\"nomeCP\"));"),
        QStringLiteral("    localStorage.setItem(\"enderecoGV\", valorCampo(\"enderecoCP\"));"),
        QStringLiteral("    localStorage.setItem(\"cidadeGV\", valorCampo(\"cidadeCP\"));"),
        QStringLiteral("    localStorage.setItem(\"N_celularGV\", valorCampo(\"N_celularCP\"));"),
        QStringLiteral("    localStorage.setItem(\"ufGV\", valorCampo(\"ufCP\"));"),
        QStringLiteral("  } catch (e) {"),
        QStringLiteral("  }"),
        QStringLiteral("}"),
        QStringLiteral("function RecuperarDados(tipo) {"),
        QStringLiteral("  try {"),
        QStringLiteral("    var nome = document.getElementById(\"nomeCP\");"),
        QStringLiteral("    if (tipo == \"entrouNome\") {"),
        QStringLiteral(
            "      if (nome.value == \"\") nome.value = localStorage.getItem(\"nomeGV\") || \"\";"),
        QStringLiteral("    } else if (tipo == \"entrouEndereco\") {"),
        QStringLiteral("      if (nome.value != \"\" && nome.value == localStorage.getItem(\"nomeGV\")) {"),
        QStringLiteral(
            "        document.getElementById(\"enderecoCP\").value = localStorage.getItem(\"enderecoGV\") "
            "|| \"\";"),
        QStringLiteral(
            "        document.getElementById(\"cidadeCP\").value = localStorage.getItem(\"cidadeGV\") || "
            "\"\";"),
        QStringLiteral(
            "        document.getElementById(\"ufCP\").value = localStorage.getItem(\"ufGV\") || \"\";"),
        QStringLiteral("        document.getElementById(\"N_celularCP\").value = "
                       "localStorage.getItem(\"N_celularGV\") || \"\";"),
        QStringLiteral("      }"),
        QStringLiteral("    }"),
        QStringLiteral("  } catch (e) {"),
        QStringLiteral("  }"),
        QStringLiteral("}"),
        QStringLiteral("</script>"),
        QStringLiteral("<style>"),
        QStringLiteral(
            "#BtnInicio { display: none; position: fixed; bottom: 20px; right: 30px; z-index: 99; "
            "border: none; outline: none; background-color: rgba(35, 214, 227, 0.7); color: white; "
            "cursor: pointer; padding: 12px; border-radius: 10px; font-size: 16px; }"),
        QStringLiteral("#BtnInicio:hover { background-color: #555; }"),
        QStringLiteral(".cursor_m { cursor: pointer; }"),
        QStringLiteral("html, body { margin: 0; padding: 0; }"),
        QStringLiteral(".content { display: flex; justify-content: center; align-items: center; }"),
        QStringLiteral(
            "#ModalForm { display: none; background-color: snow; position: fixed; width: 280px; height: "
            "400px; left: "
            "50%; margin-left: -140px; top: 45px; z-index: 100; overflow: auto; border: 5px solid "
            "rgb(10, 76, 244); border-radius: 8px; box-shadow: 4px 7px rgb(113, 112, 111); padding: "
            "6px; box-sizing: border-box; font-size: 14px; }"),
        QStringLiteral("</style>"),
        QStringLiteral(
            "<body style=\"background-color: black; color: rgb(209, 180, 150); margin-top: 30px;\" "
            "onload=\"mostrarForm('fechar', '')\">"),
        QStringLiteral(
            "<button onclick=\"topFunction()\" id=\"BtnInicio\" class=\"cursor_m\" title=\"Voltar ao Topo "
            "da Tela\">Inicio</button>"),
        QStringLiteral("<div id=\"ModalForm\" style=\"color: blue;\">"),
        QStringLiteral("<h3 style=\"text-align: center; margin: 4px;\">PREENCHA OS DADOS</h3>"),
        QStringLiteral("<form id=\"FormComprador\" onsubmit=\"return false;\">"),
        QStringLiteral("Cartela Nº <span id=\"numcart\"></span>"),
        QStringLiteral("NOME<br><input type=\"text\" id=\"nomeCP\" maxlength=\"50\" size=\"30\" "
                       "onfocus=\"RecuperarDados('entrouNome')\" onblur=\"Maiuscula(this)\"><br>"),
        QStringLiteral("ENDEREÇO<br><input type=\"text\" id=\"enderecoCP\" maxlength=\"50\" size=\"30\" "
                       "onfocus=\"RecuperarDados('entrouEndereco')\"><br>"),
        QStringLiteral("CIDADE<br><input type=\"text\" id=\"cidadeCP\" maxlength=\"30\" size=\"20\" "
                       "onblur=\"Maiuscula(this)\"> UF <input type=\"text\" id=\"ufCP\" maxlength=\"2\" "
                       "size=\"2\" onblur=\"Maiuscula(this)\"><br>"),
        QStringLiteral(
            "DDD+Nº Celular &nbsp; PIX: <span style=\"color: red;\">%1</span> <button type=\"button\" "
            "class=\"cursor_m\" onclick=\"CopiarPix()\">Copiar</button><br>")
            .arg(htmlText(o.pixKind)),
        QStringLiteral("<input type=\"tel\" id=\"N_celularCP\" maxlength=\"15\" size=\"15\" "
                       "onkeyup=\"handlePhone(event)\"><br>"),
        QStringLiteral("<textarea id=\"ChavePix\" rows=\"2\" cols=\"30\" readonly>%1</textarea>")
            .arg(htmlText(o.pixKey)),
        QStringLiteral("<p>  Obs.: Caso a cartela escolhida não esteja mais disponível para venda, o sistema "
                       "escolherá outra automaticamente.</p>"),
        QStringLiteral("<button type=\"button\" class=\"cursor_m\" onclick=\"mostrarForm('fechar', "
                       "'')\">Voltar</button> "
                       "<button type=\"button\" class=\"cursor_m\" onclick=\"enviarMensagem(); "
                       "GravarDadosLocal();\">Enviar</button>"),
        QStringLiteral("</form>"),
        QStringLiteral("</div>"),
    };
}

} // namespace

// m_prizeScript is escaped once here because every card's Premios button repeats the same text.
// The head is queued immediately, so it always precedes the first card.
SalesPageWriter::SalesPageWriter(QIODevice& out, const common::CardModel& model,
                                 const SalesPageOptions& options)
    : m_out(out), m_model(model), m_options(options), m_prizeScript(scriptString(options.prizeText))
{
    for (const QString& text : pageStart(m_options))
        line(text);
}

void SalesPageWriter::line(const QString& text)
{
    m_buffer += common::toAnsi(text);
    m_buffer += "\r\n";
    // Flushing by size rather than per line keeps device writes few. A page under 256 KiB reaches
    // the device only in finish.
    if (m_buffer.size() >= kFlushBytes)
        flush();
}

void SalesPageWriter::flush()
{
    // Once a write has come back short, m_refused stays set and nothing more is sent, so a page is
    // never continued past a gap. finish reports the refusal.
    if (m_buffer.isEmpty() || m_refused)
        return;
    // QIODevice::write returns the byte count or -1, so both a partial write and an error compare
    // unequal to the buffer size.
    m_refused = m_out.write(m_buffer) != m_buffer.size();
    m_buffer.clear();
}

// Appends one card's table, with numbers holding the card's grid-1 numbers in the card table's
// order, as numberRows expects.
void SalesPageWriter::addCard(int cartela, const QList<int>& numbers)
{
    const QString number = pageCardNumber(cartela);
    line(QStringLiteral("<!-- Inicio da cartela -->"));
    line(QStringLiteral("<div class=\"content\">"));
    line(QStringLiteral("<table border=\"3\" cellpadding=\"4\" style=\"border-color: rgb(209, 180, 150); "
                        "text-align: center;\">"));
    line(QStringLiteral("<tr><th>%1</th></tr>").arg(htmlText(m_options.title)));
    line(QStringLiteral("<tr><td>Sorteio: %1 as %2</td></tr>")
             .arg(htmlText(m_options.date), htmlText(m_options.time)));
    line(QStringLiteral("<tr><td>CARTELA: <b>%1</b> <button type=\"button\" class=\"cursor_m\" "
                        "onclick=\"mostrarForm('mostrar', '%1')\">Comprar</button> <button type=\"button\" "
                        "class=\"cursor_m\" onclick=\"mostrarPremios('%2')\">Premios</button></td></tr>")
             .arg(number, m_prizeScript));
    line(QStringLiteral("<tr><td class=\"content\">"));
    // numbersTableHeight gives 100 for 15 numbers, 80 for 10 and 176 otherwise.
    line(QStringLiteral("<table style=\"background-color: black; color: chartreuse;\" width=\"201\" "
                        "height=\"%1\">")
             .arg(numbersTableHeight(m_model)));
    for (const QList<int>& row : numberRows(m_model, numbers)) {
        QString cells;
        for (int n : row) {
            // A 0 cell is the free centre of 75x24, drawn as a red X. numberRows also gives 0 for
            // a slot past the end of numbers, which is drawn the same way.
            cells += n == 0 ? QStringLiteral("<th width=\"36\" style=\"color: red;\">X</th>")
                            : QStringLiteral("<th width=\"36\">%1</th>").arg(n);
        }
        line(QStringLiteral("<tr>") + cells + QStringLiteral("</tr>"));
    }
    line(QStringLiteral("</table>"));
    line(QStringLiteral("</td></tr>"));
    line(QStringLiteral("<tr><td><p>"));
    // The same prizeCount is repeated on every card.
    line(QStringLiteral("   Serão [ %1 ] prêmios. Cada prêmio concorrerá com esses mesmos números!</p>")
             .arg(m_options.prizeCount));
    line(QStringLiteral("</td></tr>"));
    line(QStringLiteral("</table>"));
    line(QStringLiteral("</div>"));
    line(QStringLiteral("<br>"));
    // m_cards counts the cards added; writeSalesPage reports it as progress and returns it.
    ++m_cards;
}

// This must be the writer's last call, since anything added after it would land after </html>. It
// returns false when any write to the device came back short, including this final flush.
bool SalesPageWriter::finish()
{
    line(QStringLiteral("</body>"));
    line(QStringLiteral("</html>"));
    flush();
    return !m_refused;
}

// selected must list card numbers in ascending order. The query reads the range from its first to
// its last entry, and the loop walks rows and list in step, so only cards met in that order are
// matched. Returns the number of cards written.
int writeSalesPage(const QString& path, data::Table& cards, const common::CardModel& model,
                   const SalesPageOptions& options, const QList<int>& selected,
                   const std::function<void(int)>& progress, platform::WriteOutcome* outcome)
{
    // written, reason and unconfirmed are filled inside the callback or by writeWholeFile, and
    // read after it returns.
    int written = 0;
    QString reason;
    bool unconfirmed = false;
    // The page is written whole: an unfinished page leaves the old one as it was.
    const bool whole = platform::writeWholeFile(
        path,
        [&](QFileDevice& out) {
            SalesPageWriter writer(out, model, options);
            // With nothing selected, the page still gets its head and closing tags but no cards.
            if (!selected.isEmpty()) {
                // Column 0 is the card number and the grid-1 slots follow, so slot i is read from
                // column i + 1.
                QStringList columns{QStringLiteral("\"Cartela\"")};
                for (int slot = 1; slot <= model.numbers; ++slot)
                    columns << QStringLiteral("\"%1\"").arg(common::CardModel::slotField(slot, 1));
                // Only cards still offered are read. A selected card that was sold after it was
                // listed is left out of the page.
                QSqlQuery q = cards.exec(
                    QStringLiteral("SELECT %1 FROM %2 WHERE \"Cartela\" BETWEEN ? AND ? AND %3 "
                                   "ORDER BY \"Cartela\"")
                        .arg(columns.join(QLatin1Char(',')), cards.sqlName(), offeredCardCondition()),
                    {selected.first(), selected.last()});
                q.setForwardOnly(true);
                qsizetype next = 0;
                // Allocated once at the model's size and overwritten for each card.
                QList<int> numbers(model.numbers);
                // Stops when a write was refused, when the rows run out, or when every selected
                // number has been passed. Rows beyond the last match are then not read.
                while (!writer.refused() && q.next() && next < selected.size()) {
                    const int cartela = q.value(0).toInt();
                    // Trace: with selected {3, 7, 9} and rows 3, 4, 5, 7, 9, row 3 matches index
                    // 0. Row 4 moves next to 7 and is skipped, and row 5 is skipped. Row 7
                    // matches, and row 9 moves next to 9 and matches.
                    while (next < selected.size() && selected.at(next) < cartela)
                        ++next;
                    if (next >= selected.size() || selected.at(next) != cartela)
                        continue;
                    for (int i = 0; i < model.numbers; ++i)
                        numbers[i] = q.value(i + 1).toInt();
                    writer.addCard(cartela, numbers);
                    // progress receives the running count, 1, 2, 3 and so on, after each card.
                    if (progress)
                        progress(writer.cards());
                }
            }
            // The count is taken before finish, so it is known even when finish reports a refusal.
            written = writer.cards();
            // finish's result tells writeWholeFile whether the whole page was produced; false
            // keeps the old page.
            return writer.finish();
        },
        {}, &reason, &unconfirmed);
    // On failure the reason is logged. A write that was only not confirmed is reported through
    // outcome instead of thrown. Any other failure becomes a UserError that tells the user the
    // previous page is unchanged.
    if (!whole) {
        qWarning("%s: %s", qPrintable(path), qPrintable(reason));
        if (!unconfirmed)
            throw common::UserError(platform::refusedText(
                QString(), reason, QStringLiteral("A página anterior continua como estava.")));
    }
    // outcome is optional. When given, it carries a reason only in the unconfirmed state.
    if (outcome)
        *outcome = {unconfirmed ? platform::WriteOutcome::State::Unconfirmed
                                : platform::WriteOutcome::State::Written,
                    unconfirmed ? reason : QString()};
    // The count can be below selected.size() when some chosen cards are no longer offered.
    return written;
}

} // namespace sales
