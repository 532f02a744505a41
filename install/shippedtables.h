#pragma once

#include "common/tabledef.h"
#include "install/installfile.h"

#include <QList>
#include <QString>
#include <functional>

namespace data {
class Database;
}

namespace install {

// One table that ships with the installation: its definition, its default rows and, for
// the card tables and the raffle bank, the at-rest name it lies under while no program runs.
struct ShippedTable
{
    common::TableDef def;
    std::function<void(data::Database&)> fill; // writes the default rows; may be empty
    QString atRestName;
};

// Every shipped table, gathered from the subsystems' lists below.
QList<ShippedTable> shippedTables();

// Each subsystem lists the tables it ships in a file of its own (shipped_<subsystem>.cpp).
QList<ShippedTable> shellTables();
QList<ShippedTable> generationTables();
QList<ShippedTable> loginTables();
QList<ShippedTable> designerTables();
QList<ShippedTable> drawTables();
QList<ShippedTable> cashBookTables();
QList<ShippedTable> salesTables();
QList<ShippedTable> raffleTables();

// Files of the draw that ship beside the program: the winner sound. A sound cut short is
// written again and added to `rewritten`, with why.
void writeDrawFiles(const QString& folder, RewrittenFiles& rewritten);
// Files of the raffles that ship beside the program: the default raffle picture
// Rifa/SemImagem.jpg and the ticket art mod/Art_ingresso.jpg (an existing whole file is
// kept; one cut short is written again and added to `rewritten`, with why).
void writeRaffleFiles(const QString& folder, RewrittenFiles& rewritten);

} // namespace install
