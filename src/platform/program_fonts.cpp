#include "platform/program_fonts.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QResource>
#include <QStringList>
#include <cmath>
#include <mutex>
#include <string>

namespace kest::platform {
namespace {

const char* resourceOf(Face face) {
    return face == Face::Mono ? ":/kestovarn/fonts/DejaVuSansMono.ttf" : ":/kestovarn/fonts/DejaVuSans.ttf";
}

// The built-in files are stored uncompressed: the bytes are used where they
// lie, without a copy.
QByteArray loadFace(Face face) {
    const QResource r(QString::fromLatin1(resourceOf(face)));
    if (!r.isValid() || r.compressionAlgorithm() != QResource::NoCompression) return {};
    return QByteArray::fromRawData(reinterpret_cast<const char*>(r.data()), qsizetype(r.size()));
}

// Rules for whatever asks first for one of the program's faces: the
// rendering settings a machine's rules may have set (user settings, a
// desktop's) are put back to the program's own. They are tested on the
// family asked for, so that they hold even where the font configuration
// offers another font under that name or none at all. One rule for each face.
std::string faceRules() {
    std::string rules =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
    for (const char* family : {"DejaVu Sans", "DejaVu Sans Mono"}) {
        rules += "  <match target=\"font\">\n"
                 "    <test target=\"pattern\" qual=\"first\" name=\"family\" compare=\"eq\"><string>";
        rules += family;
        rules += "</string></test>\n"
                 "    <edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>\n"
                 "    <edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>\n"
                 "    <edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const></edit>\n"
                 "    <edit name=\"autohint\" mode=\"assign\"><bool>false</bool></edit>\n"
                 "    <edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>\n"
                 "    <edit name=\"lcdfilter\" mode=\"assign\"><const>lcdnone</const></edit>\n"
                 "    <edit name=\"embeddedbitmap\" mode=\"assign\"><bool>false</bool></edit>\n"
                 "  </match>\n";
    }
    return rules + "</fontconfig>\n";
}

std::once_flag g_configured;

void configure() {
    // The machine's configuration and fonts, then the program's rules.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return;
    const std::string rules = faceRules();
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.c_str()), FcFalse))
        FcConfigSetCurrent(config);
    FcConfigDestroy(config);  // the current configuration keeps its own reference
}

// The family names the application's font database gave the two faces.
struct Registered {
    QString sans, mono;
};

const Registered& registered() {
    static const Registered names = [] {
        Registered r;
        const int sans = QFontDatabase::addApplicationFontFromData(faceData(Face::Sans));
        const int mono = QFontDatabase::addApplicationFontFromData(faceData(Face::Mono));
        const QStringList s = QFontDatabase::applicationFontFamilies(sans);
        const QStringList m = QFontDatabase::applicationFontFamilies(mono);
        r.sans = s.isEmpty() ? QStringLiteral("DejaVu Sans") : s.front();
        r.mono = m.isEmpty() ? QStringLiteral("DejaVu Sans Mono") : m.front();
        return r;
    }();
    return names;
}

}  // namespace

void prepareFontConfiguration() { std::call_once(g_configured, configure); }

const QByteArray& faceData(Face face) {
    static const QByteArray sans = loadFace(Face::Sans);
    static const QByteArray mono = loadFace(Face::Mono);
    return face == Face::Mono ? mono : sans;
}

// Vertical hinting only (the light hinting most desktops use): stems stay
// crisp along the lines of text, and the advances stay those of the design.
QRawFont rawFace(Face face, double pixelHeight) {
    prepareFontConfiguration();
    return QRawFont(faceData(face), pixelHeight, QFont::PreferVerticalHinting);
}

QFont widgetFont(Face face) {
    prepareFontConfiguration();
    const Registered& names = registered();
    QFont f(face == Face::Mono ? names.mono : names.sans);
    f.setFamilies({f.family()});
    f.setStyleHint(face == Face::Mono ? QFont::TypeWriter : QFont::SansSerif, QFont::NoFontMerging);
    f.setFixedPitch(face == Face::Mono);
    f.setPixelSize(kWidgetTextPixels);
    f.setHintingPreference(QFont::PreferVerticalHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias |
                                            QFont::NoFontMerging));
    return f;
}

// The raw face's ascent and descent, rounded up as a label's line is.
int captionHeight() {
    const QRawFont f = rawFace(Face::Sans, kWidgetTextPixels);
    const int line = int(std::ceil(f.ascent())) + int(std::ceil(f.descent()));
    return line + 4;
}

}  // namespace kest::platform
