#pragma once

#include <QString>
#include <QTime>
#include <QUrl>
#include <functional>

namespace platform {
class Settings;
}

namespace designer::cardimages {

// The digits of a text in their order; every other character is dropped.
QString phoneDigits(const QString& text);

// The area code and number fields for a buyer's stored phone.
struct PhoneFields
{
    QString ddd;
    QString number;
    // The phone has no area code and the temporary one stands in: the user is told so.
    bool warnDefaultDdd = false;
};

// Ten digits or more: the first two are the area code and up to eleven after them the
// number. Fewer: the temporary area code (possibly empty) and all the digits. No digits:
// both fields empty.
PhoneFields splitPhone(const QString& storedPhone, const QString& temporaryDdd);

QString defaultDddWarning();

// The greeting of the send page by the local time of day: morning before 12:00:00,
// afternoon before 18:00:00, evening from then on.
QString greeting(const QTime& time);

// The local time of day the send page greets by; tests install a clock of their own (an
// empty one gives the system's clock back).
using Clock = std::function<QTime()>;
void setClock(Clock clock);
QTime currentTime();

// The setting that holds the messaging service's web address, and its default.
QString sendAddressSetting();
QString defaultSendAddress();
// The address in the settings, written with the default the first time.
QString sendAddress(platform::Settings& settings);

// The send page for a phone: the address, "/send", the phone ("55", area code and number,
// digits only) and the greeting, each value percent-encoded. Throws the error the user
// sees when the address is no web address (http or https), so nothing else is opened.
QUrl sendUrl(const QString& address, const QString& ddd, const QString& number, const QString& greeting);

} // namespace designer::cardimages
