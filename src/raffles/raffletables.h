#pragma once

#include "common/tabledef.h"

namespace raffles {

inline const QString kBankFile = QStringLiteral("RifaBase.db");
inline const QString kRepeatedFile = QStringLiteral("Rifa_rep.DB");
inline const QString kCheckFile = QStringLiteral("Rifa_edy.DB");
inline const QString kModelsFile = QStringLiteral("Rifa_cad.DB");
inline const QString kTicketsFile = QStringLiteral("Bilhete.db");

// The width of the models' picture fields (`Imagem_rifa`, `Imagem_bilh`): the longest full
// path of a picture that a model can keep.
constexpr int kPictureFieldWidth = 250;

// The notice for a chosen picture whose full path does not fit the picture field; empty
// when it fits. A path cut to fit would name no file at the next opening.
QString pictureTooLongText(const QString& path);

// The raffle number bank: record k (the explicit record number `Registro`, from 1) holds
// the number k − 1 and, for each block, the partner of ticket k.
common::TableDef bankDefinition();
// The repeated list as prepared for printing.
common::TableDef repeatedDefinition();
// The partner check table read by "Ver o que falta".
common::TableDef checkDefinition();
// Raffle models.
common::TableDef modelsDefinition();
// Entry ticket models.
common::TableDef ticketsDefinition();

} // namespace raffles
