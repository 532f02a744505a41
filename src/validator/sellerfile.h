#pragma once

#include "common/fixedrecord.h"

#include <QList>
#include <QString>
#include <optional>

namespace validator {

// The sellers file `TabVendedor.dat` that the main program's transfer puts beside the
// validator: one 127-byte record per seller.
class SellerFile
{
public:
    // Reads the file at `path`. A missing file leaves the list empty and exists() false.
    // A truncated file or a damaged field keeps the whole records and reports what was
    // found in damage(). Throws common::UserError when the file exists but cannot be read.
    void load(const QString& path);

    bool exists() const { return m_exists; }
    const QString& damage() const { return m_damage; }
    const QList<common::TRegVendedorExp>& sellers() const { return m_sellers; }

    // The first seller whose code equals the typed code as a number.
    std::optional<common::TRegVendedorExp> find(const QString& typedCode) const;

    // The sellers ordered by their stored code text, as the seller list shows them.
    QList<common::TRegVendedorExp> byCode() const;

    // Position in `list` of the first seller whose name begins with `typed` in capitals;
    // an empty search gives the first seller; -1 when none matches.
    static int findByName(const QList<common::TRegVendedorExp>& list, const QString& typed);

    // The seller text of a validation: the code as typed, "-" and the name cut to 40.
    static QString recordText(const QString& typedCode, const QString& name);

private:
    bool m_exists = false;
    QString m_damage;
    QList<common::TRegVendedorExp> m_sellers;
};

} // namespace validator
