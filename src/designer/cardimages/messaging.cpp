/*
 * Prepares the send step for a buyer: the stored phone is reduced to digits and split into area
 * code and number, a greeting is chosen by the time of day from a clock tests can replace, and the
 * messaging service's address is read from the settings. sendUrl joins these into the send page's
 * URL.
 */
#include "designer/cardimages/messaging.h"

#include "common/usererror.h"
#include "platform/settings.h"

namespace designer::cardimages {

QString phoneDigits(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    return digits;
}

PhoneFields splitPhone(const QString& storedPhone, const QString& temporaryDdd)
{
    PhoneFields f;
    const QString digits = phoneDigits(storedPhone);
    if (digits.isEmpty())
        return f;
    // "(11) 98765-4321" has 11 digits, giving area code "11" and number "987654321"; "8765-4321"
    // has 8, so the temporary area code stands in, with a warning only when that code is not
    // empty.
    if (digits.size() < 10) {
        f.warnDefaultDdd = !temporaryDdd.isEmpty();
        f.ddd = temporaryDdd;
        f.number = digits;
        return f;
    }
    f.ddd = digits.left(2);
    // At most eleven digits follow the area code; any further digits are dropped.
    f.number = digits.mid(2, 11);
    return f;
}

QString defaultDddWarning()
{
    return QStringLiteral(
        "Ao informarem um telefone durante a validação dessa cartela, não digitaram um DDD, "
        "portanto o sistema irá assumir o DDD padrão!");
}

QString greeting(const QTime& time)
{
    const QString rest =
        QStringLiteral(", estou enviando cartela(s) comprada(s) pelo(a) sr(a) para o sorteio:");
    // 11:59:59 is still morning, 12:00:00 is afternoon and 18:00:00 is evening.
    if (time < QTime(12, 0))
        return QStringLiteral("Bom dia") + rest;
    if (time < QTime(18, 0))
        return QStringLiteral("Boa tarde") + rest;
    return QStringLiteral("Boa noite") + rest;
}

namespace {

Clock& installedClock()
{
    // A function-local static, built on first use and empty until setClock installs one.
    static Clock c;
    return c;
}

} // namespace

void setClock(Clock c)
{
    installedClock() = std::move(c);
}

QTime currentTime()
{
    // An empty std::function converts to false, so the system clock is used.
    return installedClock() ? installedClock()() : QTime::currentTime();
}

QString sendAddressSetting()
{
    return QStringLiteral("EnderecoEnvioMensagem");
}

QString defaultSendAddress()
{
    return QStringLiteral("https://web.whatsapp.com");
}

QString sendAddress(platform::Settings& settings)
{
    return settings.stringOrCreate(sendAddressSetting(), defaultSendAddress());
}

QUrl sendUrl(const QString& address, const QString& ddd, const QString& number, const QString& greeting)
{
    QUrl base(address.trimmed(), QUrl::StrictMode);
    const QString scheme = base.scheme().toLower();
    if (!base.isValid() || base.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        throw common::UserError(
            QStringLiteral(
                "O endereço de envio de mensagens \"%1\" não é um endereço da web (http ou https). "
                "Corrija-o nas configurações (%2) e tente novamente.")
                .arg(address, sendAddressSetting()));
    QString path = base.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    base.setPath(path + QStringLiteral("/send"));
    // Area code "11" and number "98765-4321" give phone=5511987654321; only ASCII digits remain,
    // so toLatin1 loses nothing.
    const QByteArray phone = ("55" + phoneDigits(ddd) + phoneDigits(number)).toLatin1();
    // The greeting is percent-encoded, so its spaces, commas and any "&" or "=" cannot split the
    // query.
    base.setQuery(QString::fromLatin1("phone=" + phone + "&text=" + QUrl::toPercentEncoding(greeting)),
                  QUrl::StrictMode);
    // A fragment in the configured address is dropped so it does not end the send page's URL.
    base.setFragment(QString());
    return base;
}

} // namespace designer::cardimages
