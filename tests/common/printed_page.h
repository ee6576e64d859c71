// The texts of a PDF page as the print program's painter writes them: each
// text drawn, with the place of its first character in the page's device
// pixels (y growing down the page). Read on its own from the file: the
// content streams (flate-compressed), the texts drawn glyph by glyph in
// BT ... ET blocks ("x y Td <glyph> Tj", each place relative to the one
// before), and the fonts' ToUnicode maps (bfrange and bfchar entries) that
// turn the glyphs back into characters. A glyph no map names reads as "?",
// a control character as a blank.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kest::test {

struct PrintedText {
    double x = 0.0, y = 0.0;
    std::string text;
};

namespace printed_page_detail {

// The streams of the file, inflated where they are compressed.
inline std::vector<QByteArray> streams(const QByteArray& pdf) {
    std::vector<QByteArray> out;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream", at)) >= 0) {
        const bool end = at >= 3 && pdf.mid(at - 3, 3) == "end";
        qsizetype data = at + 6;
        at = data;
        if (end) continue;
        if (pdf.mid(data, 2) == "\r\n")
            data += 2;
        else if (pdf.mid(data, 1) == "\n")
            data += 1;
        else
            continue;
        const qsizetype stop = pdf.indexOf("endstream", data);
        if (stop < 0) break;
        const qsizetype dictionary = pdf.lastIndexOf("obj", data);
        const bool flate = dictionary >= 0 && pdf.mid(dictionary, data - dictionary).contains("/FlateDecode");
        QByteArray body = pdf.mid(data, stop - data);
        if (flate) {
            // qUncompress takes the zlib stream after a 4-byte size hint.
            QByteArray framed("\x00\x10\x00\x00", 4);
            body = qUncompress(framed + body);
        }
        out.push_back(body);
        at = stop + 9;
    }
    return out;
}

inline QList<QByteArray> tokens(const QByteArray& text) {
    QList<QByteArray> out;
    QByteArray t;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            if (!t.isEmpty()) out.push_back(t);
            t.clear();
        } else if (c == '[' || c == ']') {
            if (!t.isEmpty()) out.push_back(t);
            t.clear();
            out.push_back(QByteArray(1, c));
        } else {
            t.push_back(c);
        }
    }
    if (!t.isEmpty()) out.push_back(t);
    return out;
}

inline int hexValue(const QByteArray& token) {
    return token.size() > 2 ? token.mid(1, token.size() - 2).toInt(nullptr, 16) : -1;
}

// Glyph to character, from every ToUnicode map of the file.
inline std::map<int, int> characterMap(const std::vector<QByteArray>& all) {
    std::map<int, int> map;
    for (const QByteArray& s : all) {
        for (qsizetype at = 0; (at = s.indexOf("beginbfrange", at)) >= 0;) {
            const qsizetype stop = s.indexOf("endbfrange", at);
            if (stop < 0) break;
            const QList<QByteArray> t = tokens(s.mid(at + 12, stop - at - 12));
            for (qsizetype k = 0; k + 2 < t.size();) {
                const int low = hexValue(t[k]), high = hexValue(t[k + 1]);
                if (t[k + 2] == "[") {
                    k += 3;
                    for (int g = low; k < t.size() && t[k] != "]"; ++k, ++g) map[g] = hexValue(t[k]);
                    ++k;
                } else {
                    for (int g = low; g <= high; ++g) map[g] = hexValue(t[k + 2]) + (g - low);
                    k += 3;
                }
            }
            at = stop;
        }
        for (qsizetype at = 0; (at = s.indexOf("beginbfchar", at)) >= 0;) {
            const qsizetype stop = s.indexOf("endbfchar", at);
            if (stop < 0) break;
            const QList<QByteArray> t = tokens(s.mid(at + 11, stop - at - 11));
            for (qsizetype k = 0; k + 1 < t.size(); k += 2) map[hexValue(t[k])] = hexValue(t[k + 1]);
            at = stop;
        }
    }
    return map;
}

}  // namespace printed_page_detail

// The texts of the PDF file in the order they were drawn; empty when the
// file cannot be read.
inline std::vector<PrintedText> printedTexts(const std::filesystem::path& pdf) {
    namespace d = printed_page_detail;
    QFile f(QString::fromStdString(pdf.string()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const std::vector<QByteArray> all = d::streams(f.readAll());
    const std::map<int, int> characters = d::characterMap(all);
    std::vector<PrintedText> out;
    for (const QByteArray& s : all) {
        if (s.contains("beginbfrange") || s.contains("beginbfchar")) continue;
        const QList<QByteArray> t = d::tokens(s);
        bool inText = false, started = false;
        double x = 0.0, y = 0.0;
        PrintedText text;
        for (qsizetype k = 0; k < t.size(); ++k) {
            if (t[k] == "BT") {
                inText = true;
                started = false;
                x = y = 0.0;
                text = PrintedText();
            } else if (t[k] == "ET" && inText) {
                inText = false;
                if (started) out.push_back(text);
            } else if (inText && t[k] == "Tm") {
                x = y = 0.0;
            } else if (inText && t[k] == "Td" && k >= 2) {
                x += t[k - 2].toDouble();
                y -= t[k - 1].toDouble();
            } else if (inText && t[k] == "Tj" && k >= 1 && t[k - 1].startsWith('<')) {
                if (!started) {
                    text.x = x;
                    text.y = y;
                    started = true;
                }
                const QByteArray hex = t[k - 1].mid(1, t[k - 1].size() - 2);
                for (qsizetype g = 0; g + 4 <= hex.size(); g += 4) {
                    const auto c = characters.find(hex.mid(g, 4).toInt(nullptr, 16));
                    const int u = c == characters.end() ? '?' : c->second;
                    text.text.push_back(u < 32 ? ' ' : u < 127 ? char(u) : '?');
                }
            }
        }
    }
    return out;
}

}  // namespace kest::test
