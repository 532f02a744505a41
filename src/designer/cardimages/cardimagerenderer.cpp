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

#include <QHash>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace designer::cardimages {

namespace {

using printing::FreeLayoutPrinter;

// How often, in cards done, the run tells how far it is.
constexpr int kProgressEvery = 32;

// The layout does not change during a run: each row is read from the table once. The run's
// first hand-over, on the calling thread, reads every row the layout uses; the others,
// on several threads, find them here.
std::function<std::optional<common::LayoutRow>(const common::LayoutRowKey&)>
cachedRows(const PrintRequest& request)
{
    struct Cache
    {
        std::mutex mutex;
        QList<std::pair<common::LayoutRowKey, std::optional<common::LayoutRow>>> rows;
    };
    auto cache = std::make_shared<Cache>();
    return
        [cache, lookup = request.row](const common::LayoutRowKey& key) -> std::optional<common::LayoutRow> {
            const std::lock_guard lock(cache->mutex);
            for (const auto& [k, row] : cache->rows)
                if (k == key)
                    return row;
            std::optional<common::LayoutRow> row = lookup ? lookup(key) : std::nullopt;
            cache->rows.append({key, row});
            return row;
        };
}

// What became of one card of the job.
struct Outcome
{
    bool done = false; // handed over, whether or not its page held the card
    bool rendered = false;
    int drawn = 0;
    QString file;
    std::exception_ptr error;
};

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
    // list is read card by card. Either way each hand-over gets one card's row. The event's
    // tables are read here, on the calling thread, before any card is handed over.
    const int total = int(job.cards.size());
    const auto [low, high] = std::minmax_element(job.cards.begin(), job.cards.end());
    QList<report::RowDataSet> rowsOf(total);
    if (qint64(*high) - *low < 4 * qint64(total) + 64) {
        QHash<int, QVariantMap> rows;
        for (const QVariantMap& row :
             printing::loadCards(*request.database, request.modelNumbers, *low, *high, request.naoValid))
            rows.insert(report::fieldValue(row, QStringLiteral("Cartela")).toInt(), row);
        for (int i = 0; i < total; ++i)
            if (const auto it = rows.constFind(job.cards[i]); it != rows.constEnd())
                rowsOf[i].append(*it);
    } else {
        for (int i = 0; i < total; ++i)
            for (const QVariantMap& row : printing::loadCards(*request.database, request.modelNumbers,
                                                              job.cards[i], job.cards[i], request.naoValid))
                rowsOf[i].append(row);
    }
    const QList<report::RowDataSet>& data = rowsOf;
    // The folder holds the images of the last run that drew one: it is emptied once a card
    // of this job has its row to draw, before any is drawn. A job that draws none (its cards
    // not prepared, or left out) leaves the earlier images, which may still be on their way
    // to their buyers.
    if (job.emptyFolder && std::any_of(data.cbegin(), data.cend(),
                                       [](const report::RowDataSet& rows) { return rows.size() > 0; }))
        emptyImageFolder(job.folder);

    const TitlesOff titlesOff;
    std::vector<Outcome> outcomes(static_cast<size_t>(total));
    // Card i handed over to `form` on its own, and its page saved as the card drawn on it.
    // An empty hand-over still gives a blank page, which makes no file.
    const auto handOver = [&](FreeLayoutPrinter& form, PrintRequest& formRequest, int i,
                              report::PageImageWriter& writer) {
        formRequest.de = job.cards[i];
        formRequest.ate = job.cards[i];
        const report::PreparedReport prepared = form.print(formRequest, data[i], [&](FreeLayoutPrinter& f) {
            if (job.titles)
                MostrarTitSeNaoUsaImagem(f, formRequest, *job.titles);
        });
        Desabilita_TitZap(&form == engine ? freeLayoutEngines() << engine : QList<FreeLayoutPrinter*>{&form});
        Outcome& o = outcomes[size_t(i)];
        o.done = true;
        if (data[i].size() == 0)
            return;
        for (const report::PreparedPage& page : prepared.pages)
            if (page.rows.contains(0)) {
                o.drawn = report::fieldValue(data[i].rows().first(), QStringLiteral("Cartela")).toInt();
                o.file = imageFilePath(job.folder, o.drawn);
                saveImageWhole(o.file, [&](QIODevice& out) { return writer.save(page, out, o.file); });
                o.rendered = true;
                return;
            }
    };

    // The cards are shared out among threads, each with a copy of the form, the calling
    // thread with the form itself. The first card goes alone: a layout that cannot be
    // printed is refused before any other is started, and the layout rows are all read.
    // A card listed again is drawn once, so that two threads never write one file; it
    // then stands in the run as often as it is listed.
    std::vector<int> sameAs(static_cast<size_t>(total), -1);
    {
        QHash<int, int> first;
        for (int i = 0; i < total; ++i) {
            if (const auto at = first.constFind(job.cards[i]); at != first.constEnd())
                sameAs[size_t(i)] = *at;
            else
                first.insert(job.cards[i], i);
        }
    }
    std::atomic<int> next{0};
    std::atomic<int> finished{0};
    std::atomic<bool> failed{false};
    int reported = 0;
    const auto work = [&](FreeLayoutPrinter& form, int limit, bool reports) {
        PrintRequest formRequest = request;
        report::PageImageWriter writer(report::ImageFormat::Jpeg);
        for (int i = next.fetch_add(1); i < limit; i = next.fetch_add(1)) {
            if (failed)
                break; // no card is started after one that failed
            if (sameAs[size_t(i)] >= 0)
                continue;
            try {
                handOver(form, formRequest, i, writer);
            } catch (...) {
                outcomes[size_t(i)].error = std::current_exception();
                failed = true;
            }
            const int count = finished.fetch_add(1) + 1;
            if (reports && job.progress && count >= reported + kProgressEvery) {
                reported = count;
                job.progress(count, total);
            }
        }
    };
    work(*engine, 1, true);
    next = 1;
    if (!failed && total > 1) {
        const int count = qBound(1, qMin(QThread::idealThreadCount(), 8), total - 1);
        std::vector<FreeLayoutPrinter> forms(static_cast<size_t>(count - 1), *engine);
        std::vector<std::thread> threads;
        for (FreeLayoutPrinter& form : forms)
            threads.emplace_back([&work, &form, total] { work(form, total, false); });
        work(*engine, total, true);
        for (std::thread& t : threads)
            t.join();
    }

    // The images' names reach the drive, in one sync of their folder, before the run tells
    // which cards have their image (the caller marks those as sent). A sync refused leaves
    // the run with no card rendered.
    if (std::any_of(outcomes.cbegin(), outcomes.cend(), [](const Outcome& o) { return o.rendered; }))
        syncImageFolder(job.folder);
    bool anyRendered = false;
    for (int i = 0; i < total; ++i) {
        const Outcome& o = outcomes[size_t(sameAs[size_t(i)] >= 0 ? sameAs[size_t(i)] : i)];
        if (o.rendered) {
            run.rendered.append({o.drawn, o.file});
            anyRendered = true;
        } else if (o.done && !o.error) {
            run.skipped.append(job.cards[i]);
        }
    }
    for (const Outcome& o : outcomes)
        if (o.error)
            std::rethrow_exception(o.error);
    if (job.progress && anyRendered)
        job.progress(total, total);
}

CardImageRun renderCardImages(const CardImageJob& job)
{
    CardImageRun run;
    renderCardImages(job, run);
    return run;
}

} // namespace designer::cardimages
