/*
 * Builds the keys that name rows of a layout table and describes that table's columns and unique
 * index. LayoutRowKey::of turns the chance chooser index into the row's TIPO text through
 * chanceTipo and into its CONJ_PR set code. firstRow and isFirstRow agree on which row is the
 * first: prize 1 of set "C0" or "C1". rowsInUse maps a model's count of numbers to its rows per
 * block.
 */
#include "common/layoutrow.h"

namespace common {

QString chanceTipo(int chanceIndex)
{
    switch (chanceIndex) {
    case 0:
        return QStringLiteral("UNICA");
    case 1:
        return QStringLiteral("DUPLA");
    case 2:
        return QStringLiteral("TRIPLA");
    default:
        return {};
    }
}

int chanceCount(int chanceIndex)
{
    // Chooser index 2 (triple) gives 3 sets; an index outside 0..2, such as -1 or 3, gives 0.
    return chanceIndex >= 0 && chanceIndex <= 2 ? chanceIndex + 1 : 0;
}

LayoutRowKey LayoutRowKey::of(int totalPremio, int premio, const QString& formato, int chanceIndex,
                              int chance)
{
    LayoutRowKey key;
    key.totalPremio = totalPremio;
    key.premio = premio;
    key.formato = formato;
    key.tipo = chanceTipo(chanceIndex);
    // For example, chanceIndex 1 with chance 2 gives "C2", while chanceIndex 0 gives "C0" even
    // when chance is 3.
    key.conjPr = chanceIndex == 0 ? QStringLiteral("C0") : QStringLiteral("C%1").arg(chance);
    return key;
}

LayoutRowKey LayoutRowKey::firstRow(int totalPremio, const QString& formato, int chanceIndex)
{
    return of(totalPremio, 1, formato, chanceIndex, 1);
}

bool LayoutRowKey::isFirstRow() const
{
    // Both "C0" and "C1" are accepted, so this matches what firstRow builds for every chooser
    // index: "C0" for index 0 and "C1" for the others.
    return premio == 1 && (conjPr == QLatin1String("C0") || conjPr == QLatin1String("C1"));
}

QString LayoutRowKey::describe() const
{
    // The three-argument arg fills %3, %4 and %5 in a single pass, so a '%' inside formato or tipo
    // is not substituted again.
    return QStringLiteral("%1 prêmios, prêmio %2, formato %3, %4, conjunto %5")
        .arg(totalPremio)
        .arg(premio)
        .arg(formato, tipo, conjPr);
}

namespace layouttable {

TableDef definition(const CardModel& model)
{
    using T = ColumnType;
    TableDef def;
    def.fileName = model.layoutTableFile();
    // n appends an integer column with width 0, and a appends a text column of the given width;
    // the columns come out in the order of these calls.
    auto n = [&](const char* name) { def.columns.append({QString::fromLatin1(name), T::Integer, 0}); };
    auto a = [&](const char* name, int width) {
        def.columns.append({QString::fromLatin1(name), T::Text, width});
    };
    n("TOTAL_PREMIO");
    n("PREMIO");
    a("TIPO", 8);
    a("FORMATO", 4);
    n("FONTE");
    n("COL1");
    n("COL2");
    n("COL3");
    n("COL4");
    n("COL5");
    n("CAB_COL");
    n("ROD_COL");
    n("CAB_LIN");
    n("ROD_LIN");
    n("TFONTE");
    n("TFONTE2");
    n("Codbarra1_Col");
    n("Codbarra1_Lin");
    n("Codbarra2_Col");
    n("Codbarra2_Lin");
    n("Nbarra1");
    n("Nbarra2");
    n("Pos_CT");
    n("Pos_LL");
    n("Tipo_linha");
    n("DL");
    n("DC");
    n("Fonte_conf");
    a("Imagem_fundo", 255);
    a("Modo_imagem", 1);
    a("CONJ_PR", 2);
    n("DISPOS");
    n("LINHA1");
    n("LINHA2");
    n("LINHA3");
    n("LINHA4");
    n("LINHA5");
    n("COR");
    n("COR_CR");
    n("QRV_CS_Col");
    n("QRV_CS_Lin");
    a("Tipo_Seg", 1);
    n("Tam_QRV");
    a("UsaTotalPrep", 1);
    n("TamFonte_CS");
    n("TamFontTotalPrep");
    n("Pos_ColMod2");
    n("Pos_LinMod2");
    n("DLMod2");
    n("AutDig_Col");
    n("AutDig_Lin");
    // The key is unique: a lookup by it finds at most one row.
    def.indexes.append({QStringLiteral("TOTAL_PREMIO"), QStringLiteral("PREMIO"), QStringLiteral("FORMATO"),
                        QStringLiteral("TIPO"), QStringLiteral("CONJ_PR")});
    return def;
}

int rowsInUse(int modelNumbers)
{
    // For example, 24 or 25 numbers give 5 rows, 20 gives 4, 15 gives 3, and anything below 15,
    // such as 10, gives 2.
    if (modelNumbers >= 24)
        return 5;
    if (modelNumbers >= 20)
        return 4;
    if (modelNumbers >= 15)
        return 3;
    return 2;
}

} // namespace layouttable
} // namespace common
