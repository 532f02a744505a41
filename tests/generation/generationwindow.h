#pragma once

// The generation window driven as the organiser drives it, for the tests of its printing.

#include "generation/standardmodelspanel.h"
#include "generation/unt_gerar_imp.h"

#include <QTest>

namespace testsupport {

// Chooses the chance, the page format and the portrait disposition as the organiser does.
inline void choose(generation::TForm_gerar_imp& w, int chance, const QString& format)
{
    w.CMB_TIPO->setCurrentIndex(chance);
    QVERIFY(w.CMB_TIPOSelect());
    const int index = w.Cmb_formato->findText(format);
    QVERIFY(index >= 0);
    w.Cmb_formato->setCurrentIndex(index);
    emit w.Cmb_formato->activated(index);
    w.CMB_DISPOSICAO->setCurrentIndex(0);
}

// Opens the model panel through its button; the panel the window made, or nullptr.
inline generation::StandardModelsPanel* openPanel(generation::TForm_gerar_imp& w)
{
    w.BTN_MODE->click();
    return w.Panel_modelo->isVisible() ? w.Panel_modelo->findChild<generation::StandardModelsPanel*>()
                                       : nullptr;
}

} // namespace testsupport
