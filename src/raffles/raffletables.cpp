/*
 * Builds the table definitions of the raffle files (number bank, repeated list, partner check,
 * raffle models and ticket models) and the notice for a picture path too long to keep in a model.
 * Each definition function returns a fresh common::TableDef naming its file, its columns in order
 * with type and width, and its primary key where there is one. The widths of the two picture-path
 * columns equal kPictureFieldWidth, the limit pictureTooLongText checks against.
 */
#include "raffles/raffletables.h"

#include <QDir>

namespace raffles {

using common::ColumnType;

QString pictureTooLongText(const QString& path)
{
    // Length counts QString characters; a path of exactly kPictureFieldWidth characters still fits
    // and gets no notice.
    if (path.size() <= kPictureFieldWidth)
        return {};
    // The path is shown with the platform's native separators, and the limit is filled in from the
    // same constant the check uses.
    return QStringLiteral("O caminho da imagem \"%1\" passa de %2 caracteres e não cabe no cadastro. Copie a "
                          "imagem para uma pasta de caminho mais curto e escolha-a de lá.")
        .arg(QDir::toNativeSeparators(path))
        .arg(kPictureFieldWidth);
}

common::TableDef bankDefinition()
{
    common::TableDef def;
    def.fileName = kBankFile;
    // The three block columns carry the same names as the partnerColumn values in the block table.
    def.columns = {{QStringLiteral("Registro"), ColumnType::Integer, 0},
                   {QStringLiteral("Numero1"), ColumnType::Integer, 0},
                   {QStringLiteral("Num999"), ColumnType::Integer, 0},
                   {QStringLiteral("Num9999"), ColumnType::Integer, 0},
                   {QStringLiteral("Num99999"), ColumnType::Integer, 0}};
    def.primaryKey = QStringLiteral("Registro");
    return def;
}

common::TableDef repeatedDefinition()
{
    common::TableDef def;
    def.fileName = kRepeatedFile;
    def.columns = {{QStringLiteral("Cod_num"), ColumnType::Integer, 0},
                   {QStringLiteral("Numero1"), ColumnType::Integer, 0},
                   {QStringLiteral("Numero2"), ColumnType::Integer, 0}};
    def.primaryKey = QStringLiteral("Cod_num");
    return def;
}

common::TableDef checkDefinition()
{
    common::TableDef def;
    def.fileName = kCheckFile;
    // No primaryKey is assigned here, unlike the other four definitions.
    def.columns = {{QStringLiteral("Num9999"), ColumnType::Integer, 0}};
    return def;
}

common::TableDef modelsDefinition()
{
    common::TableDef def;
    def.fileName = kModelsFile;
    // Text columns carry their width; Imagem_rifa's 250 is the value of kPictureFieldWidth.
    def.columns = {{QStringLiteral("Codigo"), ColumnType::AutoInc, 0},
                   {QStringLiteral("Nome_rifa"), ColumnType::Text, 50},
                   {QStringLiteral("Texto_rifa"), ColumnType::Text, 0},
                   {QStringLiteral("Imagem_rifa"), ColumnType::Text, 250},
                   {QStringLiteral("Imagem_tipo"), ColumnType::Integer, 0},
                   {QStringLiteral("Valor_rifa"), ColumnType::Text, 10},
                   {QStringLiteral("Data_rifa"), ColumnType::Text, 14},
                   {QStringLiteral("Tipo"), ColumnType::Text, 10}};
    def.primaryKey = QStringLiteral("Codigo");
    return def;
}

common::TableDef ticketsDefinition()
{
    common::TableDef def;
    def.fileName = kTicketsFile;
    // Imagem_bilh has the same width as Imagem_rifa, so one picture-path check serves both kinds
    // of model.
    def.columns = {{QStringLiteral("Codigo"), ColumnType::AutoInc, 0},
                   {QStringLiteral("Nome_bilh"), ColumnType::Text, 50},
                   {QStringLiteral("Texto_bilh"), ColumnType::Text, 0},
                   {QStringLiteral("TextoCanhoto"), ColumnType::Text, 0},
                   {QStringLiteral("Imagem_bilh"), ColumnType::Text, 250},
                   {QStringLiteral("TipoImagem_bilh"), ColumnType::Integer, 0},
                   {QStringLiteral("TipoBilhete"), ColumnType::Text, 15},
                   {QStringLiteral("UsarQrCode"), ColumnType::Text, 20},
                   {QStringLiteral("UsarCodBarra"), ColumnType::Text, 20}};
    def.primaryKey = QStringLiteral("Codigo");
    return def;
}

} // namespace raffles
