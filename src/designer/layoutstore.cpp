/*
 * Reads, checks and writes the rows of one layout table through data::Table, and turns the
 * designer's typed texts into a PageSave. find runs a keyed SELECT, refuses a damaged row through
 * damage() and builds a LayoutRow with fromRecord; require and save build on find, and save writes
 * through update inside one transaction. toValues is the reverse of fromRecord: it gives every
 * column by name, with text columns as '' rather than NULL and empty optional numbers as typed
 * NULLs. The name functions and checkedFontSize supply the element names and the size rule that
 * refusals quote.
 */
#include "designer/layoutstore.h"

#include "common/usererror.h"
#include "data/table.h"

#include <QSqlQuery>
#include <algorithm>

namespace designer {

using common::LayoutRow;
using common::LayoutRowKey;

// Surrounding spaces are ignored, so ' 12 ' gives 12; a blank text, '1.5' or '12a' fails toInt and
// throws the message, which quotes the text as typed.
int parseWhole(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw common::UserError(QStringLiteral("'%1' não é um número inteiro válido.").arg(text));
    return value;
}

// 0 passes as the design size; any other size must lie from kMinFontSize to kMaxFontSize, so with
// 6 and 30 the texts '5' and '31' are refused while '6' and '30' pass. A blank or non-whole text
// gets the same refusal, which shows the trimmed text and the element's name.
int checkedFontSize(const QString& text, const QString& blockName)
{
    bool whole = false;
    const int size = text.trimmed().toInt(&whole);
    if (!whole || (size != 0 && (size < kMinFontSize || size > kMaxFontSize)))
        throw common::UserError(
            QStringLiteral(
                "O tamanho da fonte %1 não é aceito para o %2. Escolha um tamanho de %3 a %4 (ou 0 "
                "para o tamanho padrão).")
                .arg(text.trimmed(), blockName)
                .arg(kMinFontSize)
                .arg(kMaxFontSize));
    return size;
}

// These texts are the element names that a refusal from checkedFontSize places after "para o".
QString cardNumberTopName()
{
    return QStringLiteral("número da cartela do topo");
}

QString cardNumberBottomName()
{
    return QStringLiteral("número da cartela do rodapé");
}

QString securityCodeName()
{
    return QStringLiteral("código de segurança");
}

QString totalInPlayName()
{
    return QStringLiteral("total de cartelas em jogo");
}

QString conferenceLineName()
{
    return QStringLiteral("texto da linha de conferência");
}

namespace {

// The sixteen colours of the designer's colour lists (Windows values).
constexpr int kListedColours[] = {0,        128, 32768, 32896, 8388608,  8388736,  8421376,  8421504,
                                  12632256, 255, 65280, 65535, 16711680, 16711935, 16776960, 16777215};

// Fields of a row that hold text; every other field holds a number or nothing.
bool isTextField(const QString& name)
{
    // Compared case-insensitively, so 'tipo' matches TIPO; damage() skips these fields entirely.
    static const QStringList texts = {"TIPO",        "FORMATO",  "CONJ_PR",     "Imagem_fundo",
                                      "Modo_imagem", "Tipo_Seg", "UsaTotalPrep"};
    return texts.contains(name, Qt::CaseInsensitive);
}

// Fields read on every row; the others are card-level fields, read on the page's first row only.
bool isBlockField(const QString& name)
{
    // Also case-insensitive; on any row but the page's first, damage() checks only these fields.
    static const QStringList block = {"FONTE",  "COL1",   "COL2",        "COL3",        "COL4",
                                      "COL5",   "LINHA1", "LINHA2",      "LINHA3",      "LINHA4",
                                      "LINHA5", "COR",    "Pos_ColMod2", "Pos_LinMod2", "DLMod2"};
    return block.contains(name, Qt::CaseInsensitive);
}

// A number field holds a number or nothing (NULL or ''); text that is no number is damage.
bool holdsNumber(const QVariant& v)
{
    // NULL and invalid values count as nothing. A value of any type other than string or byte
    // array passes without a look at its contents; only those two are parsed.
    if (v.isNull() || !v.isValid())
        return true;
    if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray)
        return true;
    const QString text = v.toString().trimmed();
    // A blank string counts as nothing; any other must parse as a double, so '12', '12.5' and ' 7
    // ' pass and 'abc' fails.
    bool ok = text.isEmpty();
    if (!ok)
        text.toDouble(&ok);
    return ok;
}

// The first damaged field of a row, described for the user; empty when the row is sound.
QString damage(const QSqlRecord& record, bool firstRow)
{
    // Stops at the first bad field in record order. A field is checked when it is no text field
    // and either this is the first row or it is a block field, so COR_CR is checked on the first
    // row only and COR on every row.
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (isTextField(name) || (!firstRow && !isBlockField(name)))
            continue;
        const QVariant v = record.value(i);
        if (!holdsNumber(v))
            return QStringLiteral("o campo %1 tem o texto '%2' no lugar de um número")
                .arg(name, v.toString());
        const bool colour = name.compare(QLatin1String("COR"), Qt::CaseInsensitive) == 0 ||
                            name.compare(QLatin1String("COR_CR"), Qt::CaseInsensitive) == 0;
        // A NULL or blank colour is allowed; a filled one must equal one of the sixteen listed
        // values after toLongLong, so 8388608 passes and 8388607 is refused.
        if (colour && !v.isNull() && !v.toString().trimmed().isEmpty() &&
            std::find(std::begin(kListedColours), std::end(kListedColours), v.toLongLong()) ==
                std::end(kListedColours))
            return QStringLiteral(
                       "o campo %1 tem a cor %2, que não é uma das dezesseis cores do Personalizador")
                .arg(name, v.toString());
    }
    return {};
}

QString whereKey()
{
    // The five placeholders are in the order of keyParams, and every query that binds them relies
    // on the two staying in step.
    return QStringLiteral("TOTAL_PREMIO=? AND PREMIO=? AND FORMATO=? AND TIPO=? AND CONJ_PR=?");
}

QVariantList keyParams(const LayoutRowKey& key)
{
    return {key.totalPremio, key.premio, key.formato, key.tipo, key.conjPr};
}

std::optional<int> optionalInt(const QVariant& v)
{
    // NULL, invalid and empty-text values become nullopt, so a blank cell stays apart from a
    // stored 0.
    if (v.isNull() || !v.isValid() || v.toString().isEmpty())
        return std::nullopt;
    return v.toInt();
}

QVariant fromOptional(const std::optional<int>& v)
{
    // An empty optional becomes a NULL of type Int rather than an untyped QVariant, so the bound
    // parameter is a NULL integer.
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int));
}

// Text columns hold '' for blank, never NULL.
QVariant text(const QString& s, int width)
{
    // A non-null string is cut to `width` characters, so 'TRIPLA' fits TIPO's 8 while a longer
    // text loses its tail; a null QString becomes '', so this never yields NULL.
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s.left(width));
}

QString colName(int i)
{
    return QStringLiteral("COL%1").arg(i);
}

QString linhaName(int i)
{
    return QStringLiteral("LINHA%1").arg(i);
}

} // namespace

LayoutStore::LayoutStore(data::Table& table) : m_table(table) {}

std::optional<LayoutRow> LayoutStore::find(const LayoutRowKey& key)
{
    // The key is bound rather than pasted into the SQL, and LIMIT 1 takes a single row even if the
    // key matches more.
    QSqlQuery q =
        m_table.exec(QStringLiteral("SELECT * FROM %1 WHERE %2 LIMIT 1").arg(m_table.sqlName(), whereKey()),
                     keyParams(key));
    if (!q.next())
        return std::nullopt;
    const QSqlRecord record = q.record();
    // The check follows the key's first-row status, so card-level fields are checked only on the
    // row where they are read.
    if (const QString found = damage(record, key.isFirstRow()); !found.isEmpty())
        throw common::UserError(
            QStringLiteral(
                "A tabela de posições %1 tem a linha do %2º prêmio danificada (%3): %4. Reinstale as "
                "tabelas de posições do Personalizador.")
                .arg(m_table.tableName())
                .arg(key.premio)
                .arg(key.describe(), found));
    return fromRecord(record);
}

LayoutRow LayoutStore::require(const LayoutRowKey& key)
{
    if (auto row = find(key))
        return *row;
    throw common::UserError(
        QStringLiteral("A tabela de posições %1 não tem a linha de %2. Reinstale as tabelas de posições do "
                       "Personalizador.")
            .arg(m_table.tableName(), key.describe()));
}

void LayoutStore::update(const LayoutRowKey& key, const QVariantMap& values)
{
    // An empty map writes nothing, which also avoids an UPDATE with no SET clause.
    if (values.isEmpty())
        return;
    QStringList sets;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Column names are double-quoted because they mix case, and values go as bound parameters.
        // QVariantMap iterates in key order, and the key's five values are appended after it,
        // matching the SET placeholders followed by those of whereKey().
        sets << QStringLiteral("\"%1\"=?").arg(it.key());
        params << it.value();
    }
    params << keyParams(key);
    m_table.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                     .arg(m_table.sqlName(), sets.join(QLatin1Char(',')), whereKey()),
                 params);
}

void LayoutStore::save(const PageSave& page)
{
    // Both rows must be there before anything is written.
    require(page.firstRow);
    // require throws UserError for a missing row, so a save with either row absent changes
    // neither.
    require(page.blockRow);

    // Card-level fields go on the page's first row only; the two text fields pass through text(),
    // so a null path or mode is stored as '' and a long path is cut to kPictureFileWidth.
    QVariantMap card{{"CAB_COL", page.cabCol},
                     {"CAB_LIN", page.cabLin},
                     {"ROD_COL", page.rodCol},
                     {"ROD_LIN", page.rodLin},
                     {"TFONTE", page.tfonte},
                     {"TFONTE2", page.tfonte2},
                     {"AutDig_Col", page.autDigCol},
                     {"AutDig_Lin", page.autDigLin},
                     {"COR_CR", page.corCr},
                     {"Imagem_fundo", text(page.imagemFundo, kPictureFileWidth)},
                     {"Modo_imagem", text(page.modoImagem, 1)}};
    QVariantMap block{{"FONTE", page.fonte}, {"COR", page.cor}};
    for (int c = 1; c <= 5; ++c)
        block.insert(colName(c), page.col[c - 1]);
    // Rows beyond the model's are left as they are.
    const int rows = common::layouttable::rowsInUse(page.modelNumbers);
    // Example: if rowsInUse gives 3, only LINHA1 to LINHA3 are written, and LINHA4 and LINHA5 keep
    // their stored values.
    for (int r = 1; r <= rows; ++r)
        block.insert(linhaName(r), page.linha[r - 1]);
    // Outside the "Linha" arrangement these three fields are not written, so their stored values
    // stay.
    if (page.linhaArrangement) {
        block.insert(QStringLiteral("Pos_ColMod2"), page.posColMod2);
        block.insert(QStringLiteral("Pos_LinMod2"), page.posLinMod2);
        block.insert(QStringLiteral("DLMod2"), page.dlMod2);
    }

    // If either update throws, the transaction is rolled back and the exception rethrown, so a
    // failure on the block row also undoes the first row's change.
    m_table.beginTransaction();
    try {
        update(page.firstRow, card);
        update(page.blockRow, block);
        m_table.commit();
    } catch (...) {
        m_table.rollback();
        throw;
    }
}

void fillPageSave(PageSave& page, const PageSaveTexts& texts)
{
    // Every text is parsed into locals before `page` is touched, so a throw from parseWhole leaves
    // `page` as it was.
    const int cabCol = parseWhole(texts.cabCol);
    const int cabLin = parseWhole(texts.cabLin);
    const int rodCol = parseWhole(texts.rodCol);
    const int rodLin = parseWhole(texts.rodLin);
    const int tfonte = parseWhole(texts.tfonte);
    const int tfonte2 = parseWhole(texts.tfonte2);
    const int fonte = parseWhole(texts.fonte);
    // Outside "Linha" the three edits are not read and the fields are set to 0; save does not
    // write them in that case.
    int posCol = 0, posLin = 0, dl = 0;
    if (page.linhaArrangement) {
        posCol = parseWhole(texts.posColMod2);
        posLin = parseWhole(texts.posLinMod2);
        dl = parseWhole(texts.dlMod2);
    }
    page.cabCol = cabCol;
    page.cabLin = cabLin;
    page.rodCol = rodCol;
    page.rodLin = rodLin;
    page.tfonte = tfonte;
    page.tfonte2 = tfonte2;
    page.fonte = fonte;
    page.posColMod2 = posCol;
    page.posLinMod2 = posLin;
    page.dlMod2 = dl;
}

QVariantMap LayoutStore::toValues(const LayoutRow& row)
{
    QVariantMap v;
    // Key texts are cut to their column widths (TIPO 8, FORMATO 4, CONJ_PR 2). The map is keyed by
    // column name, so it iterates in sorted name order, the same for every row.
    v.insert("TOTAL_PREMIO", row.key.totalPremio);
    v.insert("PREMIO", row.key.premio);
    v.insert("TIPO", text(row.key.tipo, 8));
    v.insert("FORMATO", text(row.key.formato, 4));
    v.insert("CONJ_PR", text(row.key.conjPr, 2));
    // Optional fields become typed NULLs when empty; all the other numbers are stored as plain
    // integers.
    v.insert("FONTE", fromOptional(row.fonte));
    for (int i = 1; i <= 5; ++i) {
        v.insert(colName(i), row.col[i - 1]);
        v.insert(linhaName(i), row.linha[i - 1]);
    }
    v.insert("CAB_COL", fromOptional(row.cabCol));
    v.insert("ROD_COL", fromOptional(row.rodCol));
    v.insert("CAB_LIN", row.cabLin);
    v.insert("ROD_LIN", row.rodLin);
    v.insert("TFONTE", fromOptional(row.tfonte));
    v.insert("TFONTE2", fromOptional(row.tfonte2));
    v.insert("Codbarra1_Col", row.codbarra1Col);
    v.insert("Codbarra1_Lin", row.codbarra1Lin);
    v.insert("Codbarra2_Col", row.codbarra2Col);
    v.insert("Codbarra2_Lin", row.codbarra2Lin);
    v.insert("Nbarra1", row.nbarra1);
    v.insert("Nbarra2", row.nbarra2);
    v.insert("Pos_CT", row.posCT);
    v.insert("Pos_LL", row.posLL);
    v.insert("Tipo_linha", row.tipoLinha);
    v.insert("DL", row.dl);
    v.insert("DC", row.dc);
    v.insert("Fonte_conf", row.fonteConf);
    v.insert("Imagem_fundo", text(row.imagemFundo, kPictureFileWidth));
    v.insert("Modo_imagem", text(row.modoImagem, 1));
    v.insert("DISPOS", row.dispos);
    v.insert("COR", row.cor);
    v.insert("COR_CR", row.corCr);
    v.insert("QRV_CS_Col", row.qrvCsCol);
    v.insert("QRV_CS_Lin", row.qrvCsLin);
    v.insert("Tipo_Seg", text(row.tipoSeg, 1));
    v.insert("Tam_QRV", row.tamQrv);
    v.insert("UsaTotalPrep", text(row.usaTotalPrep, 1));
    v.insert("TamFonte_CS", row.tamFonteCs);
    v.insert("TamFontTotalPrep", row.tamFontTotalPrep);
    v.insert("Pos_ColMod2", row.posColMod2);
    v.insert("Pos_LinMod2", row.posLinMod2);
    v.insert("DLMod2", row.dlMod2);
    v.insert("AutDig_Col", row.autDigCol);
    v.insert("AutDig_Lin", row.autDigLin);
    return v;
}

LayoutRow LayoutStore::fromRecord(const QSqlRecord& r)
{
    // A missing or NULL number reads as 0 through toInt and a missing text as an empty QString;
    // only the fields kept as optionals keep NULL apart from 0.
    auto i = [&](const char* name) { return r.value(QLatin1String(name)).toInt(); };
    auto s = [&](const char* name) { return r.value(QLatin1String(name)).toString(); };
    LayoutRow row;
    row.key.totalPremio = i("TOTAL_PREMIO");
    row.key.premio = i("PREMIO");
    row.key.tipo = s("TIPO");
    row.key.formato = s("FORMATO");
    row.key.conjPr = s("CONJ_PR");
    row.fonte = optionalInt(r.value(QStringLiteral("FONTE")));
    for (int k = 1; k <= 5; ++k) {
        row.col[k - 1] = r.value(colName(k)).toInt();
        row.linha[k - 1] = r.value(linhaName(k)).toInt();
    }
    row.cabCol = optionalInt(r.value(QStringLiteral("CAB_COL")));
    row.rodCol = optionalInt(r.value(QStringLiteral("ROD_COL")));
    row.cabLin = i("CAB_LIN");
    row.rodLin = i("ROD_LIN");
    row.tfonte = optionalInt(r.value(QStringLiteral("TFONTE")));
    row.tfonte2 = optionalInt(r.value(QStringLiteral("TFONTE2")));
    row.codbarra1Col = i("Codbarra1_Col");
    row.codbarra1Lin = i("Codbarra1_Lin");
    row.codbarra2Col = i("Codbarra2_Col");
    row.codbarra2Lin = i("Codbarra2_Lin");
    row.nbarra1 = i("Nbarra1");
    row.nbarra2 = i("Nbarra2");
    row.posCT = i("Pos_CT");
    row.posLL = i("Pos_LL");
    row.tipoLinha = i("Tipo_linha");
    row.dl = i("DL");
    row.dc = i("DC");
    row.fonteConf = i("Fonte_conf");
    row.imagemFundo = s("Imagem_fundo");
    row.modoImagem = s("Modo_imagem");
    row.dispos = i("DISPOS");
    row.cor = i("COR");
    row.corCr = i("COR_CR");
    row.qrvCsCol = i("QRV_CS_Col");
    row.qrvCsLin = i("QRV_CS_Lin");
    row.tipoSeg = s("Tipo_Seg");
    row.tamQrv = i("Tam_QRV");
    row.usaTotalPrep = s("UsaTotalPrep");
    row.tamFonteCs = i("TamFonte_CS");
    row.tamFontTotalPrep = i("TamFontTotalPrep");
    row.posColMod2 = i("Pos_ColMod2");
    row.posLinMod2 = i("Pos_LinMod2");
    row.dlMod2 = i("DLMod2");
    row.autDigCol = i("AutDig_Col");
    row.autDigLin = i("AutDig_Lin");
    return row;
}

} // namespace designer
