#include "shell/tform1base.h"

namespace shell {

// The login gate. Until users and permissions exist, every feature is open and the gate
// accepts at once, as it does while the login is switched off.
void TForm1Base::TForm1_ChecarUsoLogin()
{
    LoginAceito = 1;
    for (QString* value : {&Bloq_CadBingo, &Bloq_GerarImp, &Bloq_Confer, &Bloq_Validar, &Bloq_CadRifa,
                           &Bloq_Bilhete, &Bloq_baixaCart, &Bloq_CadVend, &Bloq_Caixa, &Bloq_TelaSort,
                           &Bloq_ImportValid})
        *value = QStringLiteral("1");
}

} // namespace shell
