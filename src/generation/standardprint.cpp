/*
 * Holds the helpers behind the standard prints. They pick a report family, gate the opening of the
 * panel, check card ranges, and convert art paths between the form stored in the event record and
 * the file on disk. storedArtPath writes a path and resolveArtPath reads it back, and
 * galleryNumber and loadEventArts compare and load through resolveArtPath. prepareStandardPrint
 * formats the event texts, inserts them as the fixed record, sizes the prize captions to those
 * texts, and fits the art pictures into their slots before preparing the report.
 */
#include "generation/standardprint.h"

#include "common/money.h"
#include "common/shortdate.h"
#include "data/fileresolver.h"
#include "generation/slotart.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>

namespace generation {

namespace msg = platform::messages;

std::optional<StandardSelection> selectStandardReport(const common::CardModel& model, const QString& format,
                                                      int prizes, int chance, int modeloImpressao)
{
    // The 10-number model, a chance outside 0..2 or fewer than 1 prize never has a standard
    // report.
    if (model.numbers == 10 || chance < 0 || chance > 2 || prizes < 1)
        return std::nullopt;
    // Any print-model value above 1 selects the model II families.
    const bool modelII = modeloImpressao > 1;
    if (format == QLatin1String("A5")) {
        // A5 with 6 prizes always uses the single family, whatever the chance.
        if (prizes == 6)
            return StandardSelection{StandardFamily::A5Single, 6};
        if (prizes > 5)
            return std::nullopt;
        if (chance == 0)
            return StandardSelection{StandardFamily::A5Single, prizes};
        if (chance == 1)
            return StandardSelection{StandardFamily::A5Double, prizes};
        // A5 triple stops at 4 prizes: chance 2 with 4 prizes gives A5Triple 4, and with 5 prizes
        // gives nothing.
        if (prizes == 5)
            return std::nullopt;
        return StandardSelection{StandardFamily::A5Triple, prizes};
    }
    if (format == QLatin1String("A4")) {
        // The A4 ceiling is the single family's limit for this model.
        if (prizes > maxPrizes(StandardFamily::A4Single, model))
            return std::nullopt;
        // From 6 prizes on, A4 prints the single family even for double or triple chance: chance 1
        // with 7 prizes gives A4Single 7.
        if (prizes >= 6 || chance == 0)
            return StandardSelection{StandardFamily::A4Single, prizes};
        if (chance == 1)
            return StandardSelection{modelII ? StandardFamily::A4DoubleII : StandardFamily::A4DoubleI,
                                     prizes};
        // Only chance 2 reaches this line.
        return StandardSelection{modelII ? StandardFamily::A4TripleII : StandardFamily::A4TripleI, prizes};
    }
    return std::nullopt;
}

msg::Message checkOpenStandardModels(const common::CardModel& model, const GenerationChoice& choice,
                                     const QString& eventState)
{
    // Every refusal is an error unless a kind is passed.
    auto refuse = [](const QString& text, msg::Kind kind = msg::Kind::Error) {
        return msg::message(kind, text, msg::kValtremonia6);
    };
    const QString prizes = choice.totalPremio.trimmed();
    const int prizeCount = prizes.toInt();
    const QString personalizador = QStringLiteral(
        ", mas você poderá fazê-lo em modo PERSONALIZADOR, ajustando os espaços/fontes da forma que "
        "achar melhor.");
    // The checks run in order and the first one that matches is returned, so its message is the
    // one the user sees.
    if (model.numbers == 10 && prizes != QLatin1String("1"))
        return refuse(
            QStringLiteral("Não está Disponivel em Modelos Pré-Prontos fazer cartelas no modelo 60x10. "
                           "Nesse modelo só pode ser feito em modo PERSONALIZADOR"));
    if (choice.format == QLatin1String("P3"))
        return refuse(QStringLiteral("Não está Disponivel em Modelos P3 ( 3 Cartelas por Folha ) em Modo "
                                     "Pré-Pronto. Nesse modelo só pode ser feito em modo PERSONALIZADOR"));
    if (choice.chance == 2 && choice.format == QLatin1String("A5") && prizes == QLatin1String("5"))
        return refuse(
            QStringLiteral("Não está Disponivel em Modelos Pré-Prontos, fazer cartelas com 5 prêmios em "
                           "Formato A5 e em Chance Tripla, devido ao tamanho das fontes usadas e falta de "
                           "espaço na folha desses Modelos Prontos...\r Mas você poderá fazê-lo em modo "
                           "PERSONALIZADOR, ajustando os espaços/fontes da forma que achar melhor."));
    // Compares text: only a trimmed "0" counts as no cards prepared.
    if (choice.totalCart.trimmed() == QLatin1String("0"))
        return refuse(
            QStringLiteral("ATENÇÃO... Você não Preparou Cartelas para Gerar seu Bingo. Prepare uma "
                           "Quantidade que Deseja Usar!"));
    if (eventState == QLatin1String("Inativo"))
        return refuse(
            QStringLiteral("ATENÇÃO... Seu bingo está INATIVO, prepare Cartelas para Torná-lo ativo!"));
    // Only exactly 10 prizes are refused for the 24 and 25-number models.
    if ((model.numbers == 25 || model.numbers == 24) && prizes == QLatin1String("10"))
        return refuse(
            QStringLiteral("Não está Disponivel em Modelos Pré-Prontos, fazer cartelas TIPO 75X%1 com 10 "
                           "prêmios, devido ao tamanho das fontes usadas e falta de espaço na folha")
                .arg(model.numbers) +
            personalizador);
    // A prize text that is not a number reads as 0 and passes this check.
    if (prizeCount >= 11)
        return refuse(
            QStringLiteral("Não está Disponivel em Modelos Pré-Prontos, fazer cartelas com mais de 10 "
                           "prêmios") +
            personalizador);
    if (choice.landscape() && choice.format != QLatin1String("P3"))
        return refuse(
            QStringLiteral("Página com Orientação Horizontal, não está Disponivel em Modelos Prontos, "
                           "somente via Personalizador.\r\rFavor, Mude para Orientação Vertical ou Crie "
                           "suas Cartelas Via Personalizador"));
    if (choice.format.isEmpty())
        return refuse(QStringLiteral("Favor, escolha o formato..."), msg::Kind::Warning);
    // A default message is returned when every check passes.
    return {};
}

namespace {

bool wholeNumber(const QString& text, int& value)
{
    bool ok = false;
    // Accepts padded integers such as " 12 " and rejects text like "1.5".
    value = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

QString rangeError(const QString& de, const QString& ate)
{
    if (de.trimmed().isEmpty() || ate.trimmed().isEmpty())
        return QStringLiteral("Campo DE: e ATÉ: tem que estar com algum número");
    int first = 0, last = 0;
    if (!wholeNumber(de, first) || !wholeNumber(ate, last))
        return QStringLiteral("Campo DE: e ATÉ: tem que estar com um número inteiro");
    // Equal bounds pass: DE 5 to ATÉ 5 is a range of one card.
    if (last < first)
        return QStringLiteral("O Campo ATÉ: obrigatoriamente tem que ser igual ou superior ao campo DE:");
    return {};
}

QString printRangeError(const QString& de, const QString& ate, int prepared)
{
    const QString error = rangeError(de, ate);
    if (!error.isEmpty())
        return error;
    // Compares with the upper bound: with 100 prepared, ATÉ 120 is refused.
    if (prepared < ate.trimmed().toInt())
        return QStringLiteral("Você está tentando imprimir uma numeração de cartela que ultrapassa ao Total "
                              "Preparado para o Bingo Ativo.");
    return {};
}

QString storedArtPath(const QString& programFolder, const QString& file)
{
    if (file.isEmpty())
        return {};
    // Both paths are cleaned and made absolute before they are compared. Under root /app, the file
    // /app/mod/cab3.jpg stores as "mod/cab3.jpg".
    const QString absolute = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    const QString root = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());
    const QString relative = QDir(root).relativeFilePath(absolute);
    // A result that climbs out with ".." or is still absolute cannot be made relative, so the
    // absolute path is stored.
    if (!relative.startsWith(QLatin1String("..")) && !QDir::isAbsolutePath(relative))
        return relative;
    return absolute;
}

QString resolveArtPath(const QString& programFolder, const QString& stored)
{
    if (stored.isEmpty())
        return {};
    // A name written with backslashes is read with the platform's separators.
    QString path = stored;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Absolute paths are used as they are; relative ones are joined to the program folder.
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    return QDir::cleanPath(QDir(programFolder).filePath(path));
}

QString headerArtFile(int number)
{
    return QStringLiteral("mod/cab%1.jpg").arg(number);
}

QString coverArtFile(const common::CardModel& model, int number)
{
    return QStringLiteral("mod/IMG_CAPA_%1/Capa%2.jpg").arg(model.numbers).arg(number);
}

QString borderArtFile(int number)
{
    return QStringLiteral("mod/borda%1.jpg").arg(number);
}

QString fourInOneCoverArt(const QString& programFolder, const QString& storedCover)
{
    // A blank cover is returned unchanged.
    if (storedCover.trimmed().isEmpty())
        return storedCover;
    const QFileInfo cover(resolveArtPath(programFolder, storedCover));
    // Looks for a MINI subfolder beside the cover: mod/IMG_CAPA_25/Capa2.jpg becomes
    // mod/IMG_CAPA_25/MINI/Capa2.jpg when that file exists, otherwise the stored cover is used.
    const QString mini = QStringLiteral("MINI/") + cover.fileName();
    if (!data::fileExists(cover.path(), mini))
        return storedCover;
    return data::resolvePath(cover.path(), mini);
}

int galleryNumber(const QString& programFolder, const QString& stored,
                  const std::function<QString(int)>& fileOf, int first, int last)
{
    if (stored.trimmed().isEmpty())
        return -1;
    const QString file = resolveArtPath(programFolder, stored);
    // Scans first..last and returns the first number whose resolved file equals the stored one; a
    // blank text or no match gives -1.
    for (int n = first; n <= last; ++n) {
        if (resolveArtPath(programFolder, fileOf(n)) == file)
            return n;
    }
    return -1;
}

EventArts loadEventArts(const QString& programFolder, const QString& artCab, const QString& artCapa,
                        const QString& artBorda)
{
    EventArts arts;
    auto load = [&](const QString& stored, QImage& into) {
        // A blank field is skipped silently and is never listed as missing.
        if (stored.trimmed().isEmpty())
            return;
        const QString file = resolveArtPath(programFolder, stored);
        QImageReader reader(file);
        // Orientation metadata is ignored, so the image is used in its stored pixel order.
        reader.setAutoTransform(false);
        into = reader.read();
        // A null image, whether from a missing or an unreadable file, lists the file in native
        // form for missingArtsQuestion.
        if (into.isNull())
            arts.missing << QDir::toNativeSeparators(file);
    };
    load(artCab, arts.header);
    load(artCapa, arts.cover);
    load(artBorda, arts.border);
    return arts;
}

msg::Message missingArtsQuestion(const QStringList& missing)
{
    QString text = QStringLiteral("Não foi possível abrir a(s) Imagem(ns) de Art escolhida(s):\r");
    for (const QString& file : missing)
        text += QStringLiteral("[") + file + QStringLiteral("]\r");
    text += QStringLiteral("\rDeseja imprimir sem essa(s) Art(s)?");
    return msg::message(msg::Kind::Question, text, msg::kValtremonia6);
}

QVariantMap eventTexts(const QVariantMap& eventRow)
{
    QVariantMap texts = eventRow;
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        // The key match ignores case; "Valor" becomes money text unless it is null or empty.
        if (it.key().compare(QLatin1String("Valor"), Qt::CaseInsensitive) == 0 && !it.value().isNull() &&
            it.value().toString() != QString())
            it.value() = common::moneyText(common::toCents(it.value()));
        // Keeps the first five characters, so "19:30:00" prints "19:30".
        if (it.key().compare(QLatin1String("HORARIO"), Qt::CaseInsensitive) == 0)
            it.value() = it.value().toString().left(5);
        // The event date is stored as an ISO date and prints in the system's short form.
        if (it.key().compare(QLatin1String("REALIZAR"), Qt::CaseInsensitive) == 0 && !it.value().isNull()) {
            // Accepts either a QDate or ISO text; an invalid date is left as it was stored.
            const QDate date = it.value().metaType().id() == QMetaType::QDate
                                   ? it.value().toDate()
                                   : QDate::fromString(it.value().toString(), Qt::ISODate);
            if (date.isValid())
                it.value() = common::formatShortDate(date);
        }
    }
    return texts;
}

report::PreparedReport prepareStandardPrint(StandardReport& standard, const QList<QVariantMap>& cards,
                                            const QVariantMap& eventRow, const EventArts& arts)
{
    // Wraps the card rows in a RowDataSet and defers to the data-set overload.
    return prepareStandardPrint(standard, report::RowDataSet(cards), eventRow, arts);
}

namespace {

// The smallest size a prize caption prints at for every caption of its page: 7.5 points.
constexpr int kReadablePrizePx = 10;

// The prize captions of a page share one size: the largest at which every caption fits its
// room on one line; where that would be too small to read, the largest at which every
// caption fits two lines (three where the room has the height). Only a prize too long for two lines at the
// smallest readable size prints smaller, on its own. The label ("1º)") takes the caption's size and the text
// follows right after it.
void matchPrizeSizes(report::Report& r, int layoutPx, const QVariantMap& texts)
{
    struct Caption
    {
        report::Element* label;
        report::Element* text;
        QString value;
    };
    // Pairs each QRDBText_PREMIO_x element with the QRLabel_PREMIO_x of the same band; mid(16)
    // strips that 16-character prefix. A text without its label is not resized.
    QList<Caption> captions;
    for (report::Band& band : r.bands) {
        for (report::Element& e : band.elements) {
            if (!e.name.startsWith(QLatin1String("QRDBText_PREMIO_")))
                continue;
            const QString label = QStringLiteral("QRLabel_PREMIO_") + e.name.mid(16);
            for (report::Element& l : band.elements) {
                if (l.name == label)
                    captions.append({&l, &e, texts.value(e.field).toString()});
            }
        }
    }
    const auto fontAt = [](const report::Element* e, int px) {
        QFont f = e->font;
        f.setPixelSize(px);
        return f;
    };
    const auto labelWidth = [&](const Caption& c, int px) {
        // The label's width plus a gap of 0.3 px per pixel of size.
        return QFontMetricsF(fontAt(c.label, px)).horizontalAdvance(c.label->text) + px * 0.3;
    };
    const auto fits = [&](const Caption& c, int px, int lines) {
        const QFontMetricsF fm(fontAt(c.text, px));
        // The room runs from the label's left edge to the text's right edge, less the label.
        const double width = c.text->rect.right() - c.label->rect.left() - labelWidth(c, px);
        // The height is capped at the element's own height, with a half-pixel tolerance.
        const double height = std::min(c.text->rect.height(), lines * fm.lineSpacing()) + 0.5;
        if (lines == 1)
            return fm.horizontalAdvance(c.value) <= width && fm.height() <= height;
        const QRectF needed = fm.boundingRect(QRectF(0, 0, width, 1e6),
                                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, c.value);
        return needed.width() <= width + 0.5 && needed.height() <= height;
    };
    const auto allFit = [&](int px, int lines) {
        for (const Caption& c : captions) {
            if (!fits(c, px, lines))
                return false;
        }
        return true;
    };
    // Tries every size from layoutPx down to kReadablePrizePx on one line, and the first size that
    // fits all captions wins. With layoutPx 14 that is 14, 13 and so on down to 10.
    int size = 0;
    for (int px = layoutPx; px >= kReadablePrizePx && !size; --px)
        size = allFit(px, 1) ? px : 0;
    // Wrapping is switched on only when no single-line size fit.
    const bool wrap = !size;
    for (int lines = 2; lines <= 3 && !size; ++lines) {
        for (int px = layoutPx; px >= kReadablePrizePx && !size; --px)
            size = allFit(px, lines) ? px : 0;
    }
    if (!size)
        size = std::min(layoutPx, kReadablePrizePx);
    for (Caption& c : captions) {
        const double lw = labelWidth(c, size);
        c.label->font.setPixelSize(size);
        c.text->font.setPixelSize(size);
        c.text->wordWrap = wrap;
        // The text starts right after the label at the chosen size.
        c.text->rect.setLeft(c.label->rect.left() + lw);
        // The label stands on the caption's first line: over a cover the caption's lines
        // end at the cover, so the first one stands as many lines up as the text takes.
        const QFontMetricsF fm(c.label->font);
        double top = c.text->rect.top();
        // For bottom-aligned text the label rises to the text's first line, but never above the
        // top of the text element.
        if (c.text->alignment & Qt::AlignBottom) {
            const double height =
                wrap ? QFontMetricsF(c.text->font)
                           .boundingRect(QRectF(0, 0, c.text->rect.width(), 1e6),
                                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, c.value)
                           .height()
                     : fm.height();
            top = std::max(top, c.text->rect.bottom() - std::max(height, fm.height()));
        }
        // The label is exactly one line high and as wide as its text plus the gap.
        c.label->rect = QRectF(c.label->rect.left(), top, lw, fm.height());
    }
}
} // namespace

report::PreparedReport prepareStandardPrint(StandardReport& standard, const report::DataSet& cards,
                                            const QVariantMap& eventRow, const EventArts& arts)
{
    report::Report& r = standard.report;
    // The covers are fitted for the model the report was built for, not for the current window
    // choice.
    const common::CardModel& model = common::CardModel::byNumbers(standard.modelNumbers);
    const QVariantMap texts = eventTexts(eventRow);
    // The formatted texts are inserted before the sizing, because matchPrizeSizes measures those
    // same texts.
    r.fixedRecords.insert(eventRecordName(), texts);
    matchPrizeSizes(r, standard.prizeTextPx, texts);
    report::Element& header = r.element(standard.headerSlot);
    header.picture = headerForSlot(arts.header, header.rect.size());
    // An empty border slot means the page has no border element to fill.
    if (!standard.borderSlot.isEmpty()) {
        report::Element& border = r.element(standard.borderSlot);
        border.picture = borderForSlot(arts.border, border.rect.size());
    }
    // The blocks of a page share a few sizes: each size's cover is fitted once, so the
    // pages print one picture per size.
    QHash<QString, QImage> fitted;
    for (const QString& slot : standard.coverSlots) {
        report::Element& cover = r.element(slot);
        // Covers that do not stretch print at their own size and are not cached.
        if (!cover.stretch) {
            cover.picture = coverAtOwnSize(arts.cover, model);
            continue;
        }
        // The cache is keyed by slot size, so two 120x80 slots share one fitted image.
        const QString key = QStringLiteral("%1x%2").arg(cover.rect.width()).arg(cover.rect.height());
        if (!fitted.contains(key))
            fitted.insert(key, coverForSlot(arts.cover, cover.rect.size(), model));
        cover.picture = fitted.value(key);
    }
    return r.prepare(cards);
}

report::PreparedReport prepareFourInOne(report::Report& mini, const common::CardModel& model,
                                        const report::DataSet& cards, const QVariantMap& eventRow,
                                        const EventArts& arts)
{
    // The four-in-one sheet uses fixed element names and keeps its caption sizes; only the texts
    // and pictures are filled.
    mini.fixedRecords.insert(eventRecordName(), eventTexts(eventRow));
    report::Element& header = mini.element(QStringLiteral("IMG_CAB_MINI_1"));
    header.picture = headerForSlot(arts.header, header.rect.size());
    report::Element& border = mini.element(QStringLiteral("IMG_BORDA_MINI_1"));
    border.picture = borderForSlot(arts.border, border.rect.size());
    mini.element(QStringLiteral("IMG_QR1")).picture = coverAtOwnSize(arts.cover, model);
    return mini.prepare(cards);
}

} // namespace generation
