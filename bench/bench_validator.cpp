// The validator's store at the size of a large event: 100,000 records with every sale
// field filled. Prints the time of opening the store and listing it, one validation (the
// duplicate check reads the whole store), a range of 1,000 cards, the removal of a record
// in the middle (F7 rewrites the file) and an export to another folder.

#include "exchangefiles/validrecordmodel.h"
#include "validator/storeexport.h"
#include "validator/validation.h"
#include "validator/validstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRecords = 100'000;

double ms(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

void report(const char* what, double took, double target)
{
    std::printf("%-42s %9.1f ms   (alvo %6.0f ms)%s\n", what, took, target,
                took <= target ? "" : "  ACIMA DO ALVO");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QTemporaryDir drive;
    const QString path = dir.filePath(QStringLiteral("CartelasValidas.dat"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QByteArray all;
        all.reserve(qsizetype(kRecords) * validator::ValidStore::kRecordSize);
        for (int n = 1; n <= kRecords; ++n) {
            common::TRegCartelaValida r;
            r.Cartela = QString::number(n);
            r.Validado = QStringLiteral("Sim");
            r.Comprador = QStringLiteral("COMPRADOR DE NOME BEM COMPRIDO NÚMERO %1").arg(n);
            r.Endereco = QStringLiteral("RUA DAS ACÁCIAS, %1 - BAIRRO JARDIM").arg(n);
            r.Cidade = QStringLiteral("SÃO JOSÉ DOS CAMPOS/SP");
            r.Fone = QStringLiteral("12987654321");
            r.Tipo = QStringLiteral("Ch3");
            r.Data = QStringLiteral("13/12/2026");
            r.Vendedor = QStringLiteral("7-VENDEDORA DE NOME COMPRIDO");
            all += r.encode();
        }
        f.write(all);
    }
    std::printf("Loja de %d registros (%.1f MB)\n\n", kRecords,
                double(kRecords) * validator::ValidStore::kRecordSize / 1e6);

    QElapsedTimer clock;
    clock.start();
    validator::ValidStore store;
    store.open(path);
    exchangefiles::ValidRecordModel model;
    model.setRecords(store.records());
    report("abrir e listar", ms(clock), 2000);

    validator::BatchControl batch;
    validator::SellerQuota quota;
    validator::Validation validation(store, batch, quota);
    validation.preparedCount = 200'000;
    const QDate today(2026, 12, 13);

    clock.restart();
    validation.write(validation.accept(QStringLiteral("150000"), QString()), 0, false, {}, today);
    report("uma validação", ms(clock), 50);

    clock.restart();
    validation.write(validation.accept(QStringLiteral("160001-161000"), QString()), 0, false, {}, today);
    report("sequência de 1.000 cartelas", ms(clock), 1000);

    clock.restart();
    store.remove(kRecords / 2);
    report("F7 de um registro do meio", ms(clock), 1000);

    clock.restart();
    validator::storeexport::exportFile(path, drive.path(), QStringLiteral("L01"), false);
    report("exportação", ms(clock), 1000);
    return 0;
}
