/*
 * Builds the two display variants and the fixed list of ball colour sets, and reads what the
 * display needs from ConfigT.ini and img_tmp.ini. Each path is first resolved through
 * data::resolvePath against its own folder. readDisplaySettings and readEnlargedSeconds fall back
 * to fixed values when their file is missing. chooseBallSet checks that a set's pictures exist
 * before the set may be used.
 */
#include "draw/display/displaysettings.h"

#include "data/fileresolver.h"
#include "platform/inifile.h"

#include <QDir>
#include <QFileInfo>

namespace draw::display {

namespace m = platform::messages;

DisplayVariant DisplayVariant::local()
{
    return {false, QStringLiteral("mod/IMG_BOLAS"), 2, QPoint(100, 35)};
}

DisplayVariant DisplayVariant::externalScreen()
{
    return {true, QStringLiteral("IMG_BOLAS"), 8, QPoint(200, 50)};
}

const QList<BallSet>& ballSets()
{
    // Built once, on the first call. Menu entry i and chooseBallSet(i) both index this list, and
    // the first set is the default wherever a picture name is missing.
    static const QList<BallSet> sets = {
        {QStringLiteral("Cor Azul Piscina"), QStringLiteral("Bola_telacheia.jpg"),
         QStringLiteral("Bola_telacheia_p.jpg")},
        {QStringLiteral("Cor Dourada"), QStringLiteral("Bola_telacheia2.jpg"),
         QStringLiteral("Bola_telacheia2_p.jpg")},
        {QStringLiteral("Cor Preta"), QStringLiteral("Bola_telacheia3.jpg"),
         QStringLiteral("Bola_telacheia3_p.jpg")},
        {QStringLiteral("Cor Branca"), QStringLiteral("Bola_telacheia4.jpg"),
         QStringLiteral("Bola_telacheia4_p.jpg")},
        {QStringLiteral("Cor Azul Esverdeado"), QStringLiteral("Bola_telacheia5.jpg"),
         QStringLiteral("Bola_telacheia5_p.jpg")},
        {QStringLiteral("Cor Cinza"), QStringLiteral("Bola_telacheia6.jpg"),
         QStringLiteral("Bola_telacheia6_p.jpg")},
        {QStringLiteral("Cor Amerela"), QStringLiteral("Bola_telacheia7.jpg"),
         QStringLiteral("Bola_telacheia7_p.jpg")},
    };
    return sets;
}

DisplaySettings readDisplaySettings(const QString& configPath, const QString& picturesFolder, int keptLeft,
                                    int keptTop)
{
    DisplaySettings s;
    const QFileInfo info(
        data::resolvePath(QFileInfo(configPath).absolutePath(), QFileInfo(configPath).fileName()));
    // Without the file, the statistics panel starts hidden at 1149, 328, the same place
    // estatisticaEntry uses; the kept position is not used.
    if (!info.isFile()) {
        s.showStatistics = QStringLiteral("N");
        s.statisticsLeft = 1149;
        s.statisticsTop = 328;
        // If the first set's big picture is absent, both names stay empty and UsarImagemBola later
        // refuses with the message about the folder.
        if (data::fileExists(picturesFolder, ballSets().first().big)) {
            s.bigPicture = ballSets().first().big;
            s.smallPicture = ballSets().first().small;
        }
        return s;
    }
    s.fileFound = true;
    const platform::IniFile ini(info.filePath());
    // Each key falls back to a fixed default when it is absent, except the statistics position,
    // which falls back to the one kept in memory.
    s.bigPicture = ini.readString(kConfigSection, QStringLiteral("IMAGEM_BOLA_F"), ballSets().first().big);
    s.smallPicture =
        ini.readString(kConfigSection, QStringLiteral("IMAGEM_BOLA_FP"), ballSets().first().small);
    s.showStatistics = ini.readString(kConfigSection, QStringLiteral("MOSTRAR_ESTATIS"), QStringLiteral("N"));
    s.statisticsLeft = ini.readInteger(kConfigSection, QStringLiteral("M_EST_LEFT"), keptLeft);
    s.statisticsTop = ini.readInteger(kConfigSection, QStringLiteral("M_EST_TOP"), keptTop);
    s.showBorders = ini.readString(kConfigSection, QStringLiteral("MOSTRAR_B_PAINEL"), QStringLiteral("S"));
    s.narrate = ini.readString(kConfigSection, QStringLiteral("NARRAR"), QStringLiteral("N"));
    s.organiser = ini.readString(kConfigSection, QStringLiteral("Mostrar_org"));
    s.organiserFont =
        ini.readString(kConfigSection, QStringLiteral("Mostrar_org_fonte"), QStringLiteral("20"));
    return s;
}

int readEnlargedSeconds(const QString& imgTmpPath, const DisplayVariant& variant)
{
    const QString resolved =
        data::resolvePath(QFileInfo(imgTmpPath).absolutePath(), QFileInfo(imgTmpPath).fileName());
    // A missing file gives 8 seconds whatever the variant; only a file without the key uses the
    // variant's own value.
    if (!QFileInfo(resolved).isFile())
        return 8;
    const platform::IniFile ini(resolved);
    const QString text = ini.readString(QStringLiteral("TEMPO_IMAGEM"), QStringLiteral("TEMPO"),
                                        QString::number(variant.enlargedSecondsWithoutKey));
    bool ok = false;
    // Example: "0" or "abc" gives the local variant's 2 seconds, while " 5 " is trimmed and gives
    // 5.
    const int seconds = text.trimmed().toInt(&ok);
    // A value that is not a whole number of seconds would hide the number at once or never.
    if (!ok || seconds < 1)
        return variant.enlargedSecondsWithoutKey;
    return seconds;
}

BallSetChoice chooseBallSet(int index, const QString& picturesFolder)
{
    BallSetChoice c;
    // An index outside the list returns a choice that is neither accepted nor carries a message.
    if (index < 0 || index >= ballSets().size())
        return c;
    const BallSet& set = ballSets().at(index);
    // The big picture is checked before the small one, so when both are missing only the big one
    // is named.
    for (const QString& name : {set.big, set.small}) {
        if (!data::fileExists(picturesFolder, name)) {
            c.refusal =
                m::message(m::Kind::Warning,
                           QStringLiteral("Não foi possível trocar a cor das bolas: falta o arquivo [ %1 ].")
                               .arg(QDir::toNativeSeparators(QDir(picturesFolder).filePath(name))),
                           m::kValtremonia);
            return c;
        }
    }
    c.accepted = true;
    c.set = set;
    return c;
}

} // namespace draw::display
