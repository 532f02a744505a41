#pragma once

#include "platform/writeoutcome.h"

#include <QString>

namespace shell {

// The installation's switch of the access control. The login is on when the value `AtNv`
// of the login key reads "Sim" or when the marker file "ctrllg.dls" lies in the program
// folder; it is tested afresh at every use. Switching on writes both, switching off writes
// "Não" and deletes the file.
class LoginSwitch
{
public:
    explicit LoginSwitch(const QString& programFolder);

    static const QString kMarkerFile; // "ctrllg.dls"

    bool isOn() const;
    bool markerFileExists() const;
    // The marker file's path in the program folder.
    QString markerPath() const;
    // The value `AtNv` as stored (empty when missing).
    QString atNv() const;
    void writeAtNv(const QString& value);

    // Each throws common::UserError naming what failed (with the drive's reason where a file
    // was refused); the switch is then in the state isOn() tells. Switching on answers how the
    // marker file was written: in place, or in place without the drive's word that it reached
    // the disk (the login is on either way), for the window to tell.
    platform::WriteOutcome switchOn();
    void switchOff();

private:
    QString m_folder;
};

} // namespace shell
