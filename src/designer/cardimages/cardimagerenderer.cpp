#include "designer/cardimages/cardimagerenderer.h"

#include "common/usererror.h"
#include "data/database.h"
#include "designer/cardimages/imagefolder.h"
#include "printing/freeprint.h"
#include "printing/unt_form_impr_pos.h"
#include "printing/unt_form_impr_pos10.h"
#include "printing/unt_form_impr_pos15.h"
#include "printing/unt_form_impr_pos24.h"
#include "printing/unt_form_impr_pos25.h"
#include "report/dataset.h"
#include "report/output.h"

#include <QFileInfo>
#include <QHash>

namespace designer::cardimages {

namespace {

using printing::FreeLayoutPrinter;

// Pages drawn before their files are written together: the encoders work on a group while
// the next hand-overs are prepared.
constexpr int kGroup = 128;

// The layout does not change during a run: each row is read from the table once.
std::function<std::optional<common::LayoutRow>(const common::LayoutRowKey&)>
cachedRows(const PrintRequest& request)
{
    auto cache = std::make_shared<QList<std::pair<common::LayoutRowKey, std::optional<common::LayoutRow>>>>();
    return
        [cache, lookup = request.row](const common::LayoutRowKey& key) -> std::optional<common::LayoutRow> {
            for (const auto& [k, row] : *cache)
                if (k == key)
                    return row;
            std::optional<common::LayoutRow> row = lookup ? lookup(key) : std::nullopt;
            cache->append({key, row});
            return row;
        };
}

// Switches the title labels off on every form, whatever happens in between.
struct TitlesOff
{
    ~TitlesOff() { Desabilita_TitZap(freeLayoutEngines()); }
};

} // namespace

bool MostrarTitSeNaoUsaImagem(FreeLayoutPrinter& engine, const PrintRequest& request,
                              const TitleLines& titles)
{
    if (!request.imagemA4.isNull() || !request.imagemA5.isNull())
        return false;
    const bool a5 = request.formato == QLatin1String("A5");
    report::Element* zap1 = engine.QRP_IMPRI_POS.find(QStringLiteral("QRL_TIT_ZAP1"));
    report::Element* zap2 = engine.QRP_IMPRI_POS.find(QStringLiteral("QRL_TIT_ZAP2"));
    if (!zap1 || !zap2)
        return false;
    const auto put = [&](report::Element& e, const QString& caption, double points) {
        e.enabled = true;
        e.text = caption;
        e.rect.moveLeft(0);
        e.rect.setWidth(a5 ? 520 : 792);
        e.font.setPointSizeF(points);
    };
    put(*zap1, titles.title, a5 ? 14 : 16);
    put(*zap2, titles.placeDate, a5 ? 10 : 11);
    return true;
}

void Desabilita_TitZap(const QList<FreeLayoutPrinter*>& engines)
{
    for (FreeLayoutPrinter* engine : engines) {
        if (!engine)
            continue;
        engine->QRP_IMPRI_POS.setEnabled({QStringLiteral("QRL_TIT_ZAP1"), QStringLiteral("QRL_TIT_ZAP2")},
                                         false);
    }
}

QList<FreeLayoutPrinter*> freeLayoutEngines()
{
    QList<FreeLayoutPrinter*> engines;
    for (int model : {20, 25, 24, 15, 10})
        if (FreeLayoutPrinter* e = engineOf(model))
            engines.append(e);
    return engines;
}

FreeLayoutPrinter* engineOf(int modelNumbers)
{
    switch (modelNumbers) {
    case 20:
        return printing::Form_impr_pos ? &printing::Form_impr_pos->engine : nullptr;
    case 25:
        return printing::Form_impr_pos25 ? &printing::Form_impr_pos25->engine : nullptr;
    case 24:
        return printing::Form_impr_pos24 ? &printing::Form_impr_pos24->engine : nullptr;
    case 15:
        return printing::Form_impr_pos15 ? &printing::Form_impr_pos15->engine : nullptr;
    case 10:
        return printing::Form_impr_pos10 ? &printing::Form_impr_pos10->engine : nullptr;
    default:
        return nullptr;
    }
}

QString imageRefusal(const PrintRequest& request)
{
    if (request.twoPerSheet)
        return QStringLiteral(
            "Não está disponível gerar Imagem de Cartela com impressão de 2 Cartelas por folha!");
    if (request.formato == QLatin1String("P3") || request.choice.format == QLatin1String("P3"))
        return QStringLiteral(
            "Não está disponível gerar Imagem de Cartela com impressão de 3 Cartelas por folha "
            "(formato P3)! Escolha o formato A4 ou A5 na geração para gerar imagens.");
    return QString();
}

void renderCardImages(const CardImageJob& job, CardImageRun& run)
{
    if (const QString refusal = imageRefusal(job.request); !refusal.isEmpty())
        throw common::UserError(refusal);
    FreeLayoutPrinter* engine = job.engine ? job.engine : engineOf(job.request.modelNumbers);
    if (!engine)
        throw common::UserError(
            QStringLiteral("Não há formulário de impressão para este modelo de cartela."));
    if (!job.request.database)
        throw common::UserError(QStringLiteral("O banco de dados do evento não está aberto."));
    if (job.cards.isEmpty())
        return;

    PrintRequest request = job.request;
    request.imageMode = true;
    request.row = cachedRows(job.request);

    // The cards are read at once when the list is about as dense as its span; a scattered
    // list is read card by card. Either way each hand-over gets one card's row.
    const auto [low, high] = std::minmax_element(job.cards.begin(), job.cards.end());
    QHash<int, QVariantMap> rows;
    const bool readAtOnce = qint64(*high) - *low < 4 * qint64(job.cards.size()) + 64;
    if (readAtOnce)
        for (const QVariantMap& row :
             printing::loadCards(*request.database, request.modelNumbers, *low, *high, request.naoValid))
            rows.insert(report::fieldValue(row, QStringLiteral("Cartela")).toInt(), row);

    const TitlesOff titlesOff;
    QList<report::PreparedPage> pages;
    QStringList files;
    QList<int> cardsOfFiles;
    int done = 0;
    const auto writeGroup = [&] {
        if (pages.isEmpty())
            return;
        try {
            report::savePageImages(pages, files, report::ImageFormat::Jpeg);
        } catch (...) {
            // Only the files written stand as rendered.
            for (int i = 0; i < files.size(); ++i)
                if (QFileInfo(files[i]).size() > 0)
                    run.rendered.append({cardsOfFiles[i], files[i]});
            throw;
        }
        for (int i = 0; i < files.size(); ++i)
            run.rendered.append({cardsOfFiles[i], files[i]});
        pages.clear();
        files.clear();
        cardsOfFiles.clear();
        if (job.progress)
            job.progress(done, int(job.cards.size()));
    };

    for (const int card : job.cards) {
        request.de = card;
        request.ate = card;
        report::RowDataSet data;
        if (readAtOnce) {
            if (const auto it = rows.constFind(card); it != rows.constEnd())
                data.append(*it);
        } else {
            for (const QVariantMap& row :
                 printing::loadCards(*request.database, request.modelNumbers, card, card, request.naoValid))
                data.append(row);
        }
        const report::PreparedReport prepared = engine->print(request, data, [&](FreeLayoutPrinter& form) {
            if (job.titles)
                MostrarTitSeNaoUsaImagem(form, request, *job.titles);
        });
        Desabilita_TitZap(freeLayoutEngines() << engine);
        ++done;
        // The page that holds the card's row; an empty hand-over still gives a blank page.
        const report::PreparedPage* page = nullptr;
        for (const report::PreparedPage& p : prepared.pages)
            if (p.rows.contains(0)) {
                page = &p;
                break;
            }
        if (!page || data.size() == 0) {
            run.skipped.append(card);
            continue;
        }
        const int drawn = report::fieldValue(data.rows().first(), QStringLiteral("Cartela")).toInt();
        pages.append(*page);
        files.append(imageFilePath(job.folder, drawn));
        cardsOfFiles.append(drawn);
        if (pages.size() >= kGroup)
            writeGroup();
    }
    writeGroup();
}

CardImageRun renderCardImages(const CardImageJob& job)
{
    CardImageRun run;
    renderCardImages(job, run);
    return run;
}

} // namespace designer::cardimages
