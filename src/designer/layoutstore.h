#pragma once

#include "common/layoutrow.h"

#include <QSqlRecord>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace data {
class Table;
}

namespace designer {

// What one save of the designer writes: the card-level fields on the page's first row
// and the block fields on the row of the block being edited, as stored values.
struct PageSave
{
    int modelNumbers = 0; // which LINHA fields the block has
    common::LayoutRowKey firstRow;
    common::LayoutRowKey blockRow;

    // Card level.
    int cabCol = 0;
    int cabLin = 0;
    int rodCol = 0;
    int rodLin = 0;
    int tfonte = 0;
    int tfonte2 = 0;
    int autDigCol = 0;
    int autDigLin = 0;
    int corCr = 0;
    QString imagemFundo;
    QString modoImagem;

    // Block.
    int fonte = 0;
    int col[5] = {};
    int linha[5] = {};
    int cor = 0;
    bool linhaArrangement = false; // "Linha": the three fields below are written too
    int posColMod2 = 0;
    int posLinMod2 = 0;
    int dlMod2 = 0;
};

// The controls' texts that a save reads, before they are checked.
struct PageSaveTexts
{
    QString cabCol, cabLin, rodCol, rodLin; // the card-number position edits (as shown)
    QString tfonte, tfonte2;                // the card-number size boxes
    QString fonte;                          // the block's size box
    QString posColMod2, posLinMod2, dlMod2; // the "Linha" edits (read only in that arrangement)
};

// A whole number typed into a control, or the error the user sees for it
// ("'abc' não é um número inteiro válido.").
int parseWhole(const QString& text);

// The width of the layout's background picture field (`Imagem_fundo`): the longest full
// path of a picture that the layout can keep.
constexpr int kPictureFileWidth = 255;

// The font size of a printed element (a block's numbers, the card number, the security
// code, the total, the conference line): 0 (the design size) or a size from kMinFontSize to
// kMaxFontSize; any other size, or a text that is no whole number, would print the element
// over others, off the card or not at all, so it is refused with a message that names the
// element ("3º Prêmio", "código de segurança").
constexpr int kMinFontSize = 6;
constexpr int kMaxFontSize = 30;
int checkedFontSize(const QString& text, const QString& elementName);

// The names of the elements whose size boxes are checked, as the refusal gives them.
QString cardNumberTopName();    // "número da cartela do topo"
QString cardNumberBottomName(); // "número da cartela do rodapé"
QString securityCodeName();     // "código de segurança"
QString totalInPlayName();      // "total de cartelas em jogo"
QString conferenceLineName();   // "texto da linha de conferência"

// Reads and writes the rows of one layout table. Rows are found by their key with bound
// values; the store never adds or deletes a row (the rows ship with the installation), and
// a missing row is an error that names it.
class LayoutStore
{
public:
    explicit LayoutStore(data::Table& table);

    // The row, checked: a colour outside the sixteen of the colour lists or text in a number
    // field is refused with common::UserError naming the prize and the field, as a missing
    // row is, instead of printing white on white or at position 0.
    std::optional<common::LayoutRow> find(const common::LayoutRowKey& key);
    // The row, or common::UserError naming the missing row.
    common::LayoutRow require(const common::LayoutRowKey& key);

    // Writes a save: checks that both rows exist, then writes the card-level fields and the
    // block fields in one transaction, so that either both rows change or neither does.
    void save(const PageSave& page);

    // Writes the given fields of one row (by name, as in the table).
    void update(const common::LayoutRowKey& key, const QVariantMap& values);

    // Every field of a row as stored, by column name (installation and tests).
    static QVariantMap toValues(const common::LayoutRow& row);
    static common::LayoutRow fromRecord(const QSqlRecord& record);

private:
    data::Table& m_table;
};

// Checks every text of a save first (the first bad one throws), then fills `page`.
void fillPageSave(PageSave& page, const PageSaveTexts& texts);

} // namespace designer
