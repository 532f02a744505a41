/*
 * Lays out three printable reports, with positions given in millimetres and converted to pixels:
 * the raffle page, the entry ticket with stub, and the two-column entry ticket without stub. The
 * constructor builds each report's detail band once with every element it may need, pictures,
 * codes and the date starting disabled. setupRaffle and setupTickets then fill texts and pictures
 * and switch elements on or off by name for the page being printed. Because elements are found by
 * their name strings, the names given in the constructor and those used in the setup methods must
 * agree. Numbers draw from the fields Numero1, Numero2 and Cartela, barcodes from Cod_barra and QR
 * codes from QRV.
 */
#include "raffles/trel_rifas.h"

namespace raffles {

using report::Element;
using report::fontPt;
using report::mmToPx;

namespace {

// Each value goes through mmToPx on its own, so mm(0, 0, 10, 4) is a box 10 mm wide and 4 mm tall
// at the origin.
QRectF mm(double left, double top, double width, double height)
{
    return QRectF(mmToPx(left), mmToPx(top), mmToPx(width), mmToPx(height));
}

QFont arial(double points, bool bold = false)
{
    return fontPt(QStringLiteral("Arial"), points, bold);
}

QPen dotted()
{
    return QPen(Qt::black, 1, Qt::DotLine);
}

// The box is 2 px tall and starts one pixel above the given top, so the line is centred on it.
Element hline(const QString& name, double left, double top, double width,
              const QPen& pen = QPen(Qt::black, 1))
{
    return Element::line(name, report::LineDirection::Horizontal,
                         QRectF(mmToPx(left), mmToPx(top) - 1, mmToPx(width), 2), pen);
}

// Same as hline turned upright: a 2 px wide box starting one pixel left of the given left.
Element vline(const QString& name, double left, double top, double height, const QPen& pen)
{
    return Element::line(name, report::LineDirection::Vertical,
                         QRectF(mmToPx(left) - 1, mmToPx(top), 2, mmToPx(height)), pen);
}

// The box is 20 mm wide and half the point size in millimetres tall, so 10 pt gives 5 mm; digits
// becomes minDigits, which setupRaffle overwrites for the four raffle numbers.
Element number(const QString& name, const QString& field, double left, double top, double points, int digits)
{
    Element e = Element::dataText(name, field, mm(left, top, 20, points * 0.5), arial(points, true));
    e.autoSize = true;
    e.minDigits = digits;
    return e;
}

// Starts with a null image and disabled; setPicture gives it an image and enables it only when
// that image is not null.
Element picture(const QString& name, const QRectF& rect)
{
    Element e = Element::image(name, rect, QImage(), true);
    e.enabled = false;
    return e;
}

// Every barcode box is 18 by 5.8 mm, fed from Cod_barra, and starts disabled until setupTickets
// enables it.
Element barcode(const QString& name, double left, double top)
{
    // The bars fill the code's box, so that they end above the card's number below it.
    Element e = Element::barcode(name, QStringLiteral("Cod_barra"), mm(left, top, 18.0, 5.8), 0);
    e.barLeft = 2;
    e.barTop = 0;
    e.enabled = false;
    return e;
}

// Each QR code takes its text from the QRV field and starts disabled.
Element qr(const QString& name, double left, double top, double width, double height)
{
    Element e = Element::qrCode(name, QStringLiteral("QRV"), mm(left, top, width, height));
    e.enabled = false;
    return e;
}

// stretch and topLeft are always set opposite to each other, and a null image disables the element
// whatever was set before.
void setPicture(report::Report& r, const QString& name, const QImage& image, bool stretch = true)
{
    Element& e = r.element(name);
    e.picture = image;
    e.stretch = stretch;
    e.topLeft = !stretch;
    e.enabled = !image.isNull();
}

} // namespace

TRel_rifas::TRel_rifas()
{
    {
        // The raffle band is 33.3 mm tall with dotted cut lines at its top and bottom edges; the
        // part left of the vertical dotted line at 36.2 mm holds the Nome and Fone lines and the
        // numbers, and the part to the right holds the text, basic picture, price and the numbers
        // again.
        report::Report& r = QRP_RIFA;
        r.name = QStringLiteral("QRP_RIFA");
        r.title = QStringLiteral("Rifas");
        r.margins = {8, 10, 10, 8};
        report::Band band(QStringLiteral("DetailBand1"), report::BandKind::Detail, mmToPx(33.3));
        band.add(hline(QStringLiteral("QRShape1"), 0, 0, 145.5, dotted()));
        band.add(picture(QStringLiteral("QRI_BASICA"), mm(118.5, 10.6, 23.3, 13.2)));
        band.add(Element::label(QStringLiteral("QRL_NOME"), QStringLiteral("Nome:"), mm(1.6, 12.4, 10, 4),
                                arial(8)));
        band.add(hline(QStringLiteral("QR_LINHA1"), 10.3, 15.6, 25.1));
        band.add(vline(QStringLiteral("QR_LINHA4"), 36.2, 2.1, 31.0, dotted()));
        band.add(hline(QStringLiteral("QR_LINHA2"), 2.1, 21.7, 33.3));
        band.add(Element::label(QStringLiteral("QRL_END"), QStringLiteral("Fone:"), mm(1.6, 24.1, 10, 4),
                                arial(8)));
        band.add(hline(QStringLiteral("QR_LINHA3"), 9.8, 27.8, 25.1));
        band.add(hline(QStringLiteral("QRShape7"), 0, 32.5, 145.5, dotted()));
        band.add(
            Element::label(QStringLiteral("QRL_VALOR"), QString(), mm(130.7, 25.7, 14, 4.5), arial(9, true)));
        band.add(Element::richText(QStringLiteral("QRDB_TEXTO"), QString(), mm(38.1, 1.6, 79.4, 30.4)));
        // The date label sits at 163.8 mm, past the 145.5 mm width of the cut lines, and starts
        // disabled.
        Element date = Element::label(QStringLiteral("QRL_DATA"), QString(), mm(163.8, 4.5, 20, 4), arial(9));
        date.enabled = false;
        band.add(date);
        // Two full pictures are laid out: QRI_TOTAL across the whole band, and
        // QRI_TOTAL_SEM_CANHOTO from 37.6 mm, right of the dotted line; setupRaffle fills each
        // from its own page image.
        band.add(picture(QStringLiteral("QRI_TOTAL"), mm(0.8, 1.6, 144.7, 30.7)));
        band.add(picture(QStringLiteral("QRI_TOTAL_SEM_CANHOTO"), mm(37.6, 1.6, 107.2, 30.4)));
        band.add(Element::label(QStringLiteral("QRLabel1"), QStringLiteral("Nº"), mm(121.4, 2.1, 5, 5),
                                arial(10, true)));
        // Numero1 prints twice, at 126.5 mm and at 15.6 mm, and Numero2 likewise below each;
        // setupRaffle enables the Numero2 pair only for two-number tickets.
        band.add(number(QStringLiteral("QRDB_NUM2"), QStringLiteral("Numero1"), 126.5, 2.1, 10, 3));
        band.add(Element::label(QStringLiteral("QRLabel3"), QStringLiteral("Nº"), mm(10.8, 2.6, 5, 4.5),
                                arial(9, true)));
        band.add(number(QStringLiteral("QRDB_NUM1"), QStringLiteral("Numero1"), 15.6, 2.9, 9, 3));
        band.add(Element::label(QStringLiteral("QRL_num2_1"), QStringLiteral("Nº"), mm(10.8, 6.9, 5, 4.5),
                                arial(9, true)));
        band.add(number(QStringLiteral("QRDB_NUM2_1"), QStringLiteral("Numero2"), 15.6, 6.9, 9, 3));
        band.add(Element::label(QStringLiteral("QRL_num2_2"), QStringLiteral("Nº"), mm(121.4, 6.4, 5, 5),
                                arial(10, true)));
        band.add(number(QStringLiteral("QRDB_NUM2_2"), QStringLiteral("Numero2"), 126.5, 6.4, 10, 3));
        r.addBand(band);
    }
    {
        // The ticket-with-stub band is 39.4 mm tall: the stub text and its codes lie left of 29.9
        // mm, the ticket text in the middle, and the ticket's picture, QR, barcode and number on
        // the right.
        report::Report& r = QRP_BILHETE;
        r.name = QStringLiteral("QRP_BILHETE");
        r.title = QStringLiteral("Ingressos");
        r.margins = {8, 8, 7, 7};
        report::Band band(QStringLiteral("DetailBand2"), report::BandKind::Detail, mmToPx(39.4));
        band.add(picture(QStringLiteral("QR_ImageFundoBilhete1"), mm(0.8, 0.8, 132.3, 38.9)));
        band.add(hline(QStringLiteral("QRShape2"), 0, 0, 133.6, dotted()));
        band.add(picture(QStringLiteral("QR_imagemBasica1"), mm(114.6, 1.9, 17.5, 11.9)));
        band.add(Element::richText(QStringLiteral("QRDB_TEXTO1"), QString(), mm(29.9, 0.8, 78.3, 38.9)));
        // Cartela prints on both the stub and the ticket, each with minDigits 6.
        band.add(number(QStringLiteral("QRDB_numCanh1_2"), QStringLiteral("Cartela"), 11.4, 34.1, 8, 6));
        band.add(number(QStringLiteral("QRDB_numCanh1"), QStringLiteral("Cartela"), 117.7, 33.9, 9, 6));
        band.add(qr(QStringLiteral("DBQRCode1"), 116.9, 13.8, 14.3, 13.2));
        band.add(qr(QStringLiteral("DBQRCode1_2"), 9.3, 15.6, 13.2, 11.9));
        band.add(Element::richText(QStringLiteral("QRDB_TEXTO1_2"), QString(), mm(1.1, 1.3, 27.8, 34.4)));
        band.add(barcode(QStringLiteral("DBCOD_BARRA1_2"), 113.5, 28.0));
        band.add(barcode(QStringLiteral("DBCOD_BARRA2_2"), 6.1, 27.5));
        // The vertical dotted line at 27.5 mm starts disabled; setupTickets does not change it.
        Element stubLine = vline(QStringLiteral("Shp_linha5"), 27.5, 2.1, 37.8, dotted());
        stubLine.enabled = false;
        band.add(stubLine);
        // Runs after every element is added, so each data text of this band, the two Cartela
        // numbers, loses the bold font that number() gave it.
        for (Element& e : band.elements) {
            if (e.kind == report::ElementKind::DataText)
                e.font.setBold(false);
        }
        r.addBand(band);
    }
    {
        // The ticket without stub prints two per row: the text on the left, and the picture, QR,
        // barcode and Cartela number in a column on the right.
        report::Report& r = QRP_BILHETE2;
        r.name = QStringLiteral("QRP_BILHETE2");
        r.title = QStringLiteral("Ingressos");
        r.margins = {5, 10, 7, 5};
        r.columns = 2;
        report::Band band(QStringLiteral("DetailBand3"), report::BandKind::Detail, mmToPx(39.4));
        band.add(picture(QStringLiteral("QR_ImageFundoBilhete2"), mm(0.3, 0.5, 97.1, 37.0)));
        band.add(Element::richText(QStringLiteral("QRDB_TEXTO2"), QString(), mm(0.5, 0.8, 78.3, 38.9)));
        band.add(hline(QStringLiteral("QRShape3"), 0.8, 0, 97.1, dotted()));
        band.add(picture(QStringLiteral("QR_imagemBasica2"), mm(79.4, 1.9, 17.5, 11.9)));
        // The QR is centred in its box; this is the only element here given an alignment.
        Element code = qr(QStringLiteral("DBQRCode2"), 80.7, 13.8, 15.9, 13.2);
        code.alignment = Qt::AlignCenter;
        band.add(code);
        Element num = number(QStringLiteral("QRDB_numCanh2"), QStringLiteral("Cartela"), 82.8, 32.3, 9, 6);
        // Set on this one element, since this band has no loop over its data texts.
        num.font.setBold(false);
        band.add(num);
        band.add(barcode(QStringLiteral("cod_barra_cab_2P"), 78.8, 26.7));
        r.addBand(band);
    }
}

void TRel_rifas::setupRaffle(const RafflePage& page)
{
    report::Report& r = QRP_RIFA;
    // All four raffle number fields take page.digits as their minimum digit count.
    for (const char* name : {"QRDB_NUM2", "QRDB_NUM1", "QRDB_NUM2_1", "QRDB_NUM2_2"})
        r.element(QString::fromLatin1(name)).minDigits = page.digits;
    // The second-number labels and fields follow page.twoNumbers, so a one-number raffle shows
    // only Numero1.
    r.setEnabled({QStringLiteral("QRL_num2_1"), QStringLiteral("QRDB_NUM2_1"), QStringLiteral("QRL_num2_2"),
                  QStringLiteral("QRDB_NUM2_2")},
                 page.twoNumbers);
    Element& basic = r.element(QStringLiteral("QRI_BASICA"));
    // The basic picture moves down from 10.6 mm to 11.4 mm when the second numbers show; moveTop
    // keeps its height.
    basic.rect.moveTop(mmToPx(page.twoNumbers ? 11.4 : 10.6));
    setPicture(r, QStringLiteral("QRI_BASICA"), page.basic);
    // The narrow and wide full pictures follow page.stretched, while the basic picture is always
    // stretched.
    setPicture(r, QStringLiteral("QRI_TOTAL_SEM_CANHOTO"), page.narrow, page.stretched);
    setPicture(r, QStringLiteral("QRI_TOTAL"), page.wide, page.stretched);
    r.element(QStringLiteral("QRDB_TEXTO")).text = page.text;
    Element& price = r.element(QStringLiteral("QRL_VALOR"));
    price.text = page.price;
    // The price text is stored either way; priceShown alone decides whether the element is
    // enabled.
    price.enabled = page.priceShown;
    // The date is kept on the page but never printed.
    Element& date = r.element(QStringLiteral("QRL_DATA"));
    date.text = page.date;
    date.enabled = false;
}

void TRel_rifas::setupTickets(const TicketPage& page)
{
    // Only the report matching page.withStub is set up; the other keeps whatever settings it had.
    m_withStub = page.withStub;
    if (page.withStub) {
        report::Report& r = QRP_BILHETE;
        Element& text = r.element(QStringLiteral("QRDB_TEXTO1"));
        text.text = page.ticketText;
        // A background page disables both texts while their contents are still stored.
        text.enabled = !page.background;
        Element& stub = r.element(QStringLiteral("QRDB_TEXTO1_2"));
        stub.text = page.stubText;
        stub.enabled = !page.background;
        // The height is taken straight from the page in pixels, unlike the millimetre boxes of the
        // constructor; only the height changes, the top stays.
        stub.rect.setHeight(page.stubTextHeightPx);
        setPicture(r, QStringLiteral("QR_imagemBasica1"), page.basic);
        setPicture(r, QStringLiteral("QR_ImageFundoBilhete1"), page.art);
        // Each of the four codes follows its own TicketCodes flag.
        r.element(QStringLiteral("DBQRCode1")).enabled = page.codes.ticketQr;
        r.element(QStringLiteral("DBQRCode1_2")).enabled = page.codes.stubQr;
        r.element(QStringLiteral("DBCOD_BARRA1_2")).enabled = page.codes.ticketBarcode;
        r.element(QStringLiteral("DBCOD_BARRA2_2")).enabled = page.codes.stubBarcode;
    } else {
        report::Report& r = QRP_BILHETE2;
        Element& text = r.element(QStringLiteral("QRDB_TEXTO2"));
        text.text = page.ticketText;
        text.enabled = !page.background;
        setPicture(r, QStringLiteral("QR_imagemBasica2"), page.basic);
        setPicture(r, QStringLiteral("QR_ImageFundoBilhete2"), page.art);
        // Without a stub only the ticket's QR and barcode exist; the stub flags in page.codes are
        // not read.
        r.element(QStringLiteral("DBQRCode2")).enabled = page.codes.ticketQr;
        r.element(QStringLiteral("cod_barra_cab_2P")).enabled = page.codes.ticketBarcode;
    }
}

} // namespace raffles
