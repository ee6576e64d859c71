#include "platform/program_fonts.h"

#include <QFontDatabase>
#include <QResource>
#include <QStringList>
#include <cmath>
#include <mutex>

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

const QByteArray& faceData(Face face) {
    static const QByteArray sans = loadFace(Face::Sans);
    static const QByteArray mono = loadFace(Face::Mono);
    return face == Face::Mono ? mono : sans;
}

// Vertical hinting only (the light hinting most desktops use): stems stay
// crisp along the lines of text, and the advances stay those of the design.
QRawFont rawFace(Face face, double pixelHeight) {
    return QRawFont(faceData(face), pixelHeight, QFont::PreferVerticalHinting);
}

QFont widgetFont(Face face) {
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
