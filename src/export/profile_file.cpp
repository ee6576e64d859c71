// The BUFKIT profile file: number texts, time stamps and the lines.
#include "export/profile_file.h"

#include <cmath>
#include <sstream>

#include "core/textio.h"

namespace kest::exports {
namespace {

// "LABL = value" pairs, one blank between pairs.
std::string pairs(std::initializer_list<std::pair<const char*, float>> items) {
    // Labels and values are joined as "LABL = value", with one blank between pairs and none before
    // the first, e.g. {"SLAT", 40.5} gives "SLAT = 40.50".
    std::string line;
    for (const auto& [label, value] : items) {
        if (!line.empty()) line += ' ';
        line += std::string(label) + " = " + valueText(value);
    }
    return line;
}

// The values are separated by blanks in the order given, so a missing -9999.0 prints as "-9999.00"
// in its place.
std::string values(std::initializer_list<float> items) {
    std::string line;
    for (float v : items) {
        if (!line.empty()) line += ' ';
        line += valueText(v);
    }
    return line;
}

}  // namespace

std::string valueText(float v) {
    // The bounds keep the number within the ten characters of fmtF. NaN, infinities and 9.9E31
    // give ten asterisks; otherwise trimming leaves only the number's own characters, e.g. 1013.25
    // gives "1013.25".
    if (!std::isfinite(v) || v > 9999999.99f || v < -999999.99f) return std::string(10, '*');
    return core::trim(core::fmtF(double(v), 10, 2));
}

std::string stationNumberText(std::string_view number) {
    std::string n = core::trimRight(number);
    // After trimming the right, "72518" becomes "725180"; numbers of any other length pass
    // unchanged.
    if (n.size() == 5) n += '0';
    return n;
}

std::string timeStamp(std::string_view validTimeText) {
    std::istringstream in{std::string(validTimeText)};
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    // The text needs at least six words, and the first (the hour) needs at least two characters,
    // because its first two become HH.
    if (w.size() < 6 || w[0].size() < 2) return "";
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    int month = 0;
    // The month comes from the upper-cased first three letters of the fifth word, e.g. "March"
    // gives "MAR" and 3; with no match, month stays 0 and the stamp is empty.
    const std::string name = core::upper(w[4].substr(0, 3));
    for (int k = 0; k < 12; ++k)
        if (name == kMonths[k]) month = k + 1;
    // The whole day and year words are read as integers; the day must lie in 1..31 and the year
    // must not be negative.
    const auto day = core::readI(w[3], 1, int(w[3].size()));
    const auto year = core::readI(w[5], 1, int(w[5].size()));
    if (month == 0 || !day || *day < 1 || *day > 31 || !year || *year < 0) return "";
    // Keeps the last two digits, zero-padded: 7 gives "07", 123 gives "23".
    auto two = [](long long v) {
        std::string s = std::to_string(v % 100);
        return s.size() < 2 ? "0" + s : s;
    };
    // For the words {"12","HR","TUE","5","MARCH","107"}, this gives "070305/1200".
    return two(*year) + two(month) + two(*day) + "/" + w[0].substr(0, 2) + "00";
}

std::vector<std::string> headerLines() {
    // The first entry is an empty first line; the trailing blanks after the last names are part of
    // the text.
    return {"", "SNPARM = PRES;TMPC;TMWC;DWPC;THTE;DRCT;SKNT;OMEG;CFRL;HGHT ",
            "STNPRM = SHOW;LIFT;SWET;KINX;LCLP;PWAT;TOTL;CAPE;LCLT;CINS;EQLV;LFCT;BRCH "};
}

std::vector<std::string> hourLines(const BufkitStation& station, const BufkitHour& h) {
    std::vector<std::string> out;
    out.push_back("");
    out.push_back(core::fmtA("STID = " + core::trim(station.identifier) + " STNM = " +
                                 stationNumberText(core::trim(station.number)) + " TIME = " + h.timeStamp,
                             44));
    out.push_back(pairs({{"SLAT", h.latitude}, {"SLON", h.eastLongitude}, {"SELV", h.elevation}}));
    // The hour goes in a three-wide field and is then trimmed, so 6 is written "6".
    out.push_back("STIM = " + core::trim(core::fmtI(h.hour, 3)));
    out.push_back("");
    const auto& x = h.indices;
    out.push_back(pairs({{"SHOW", x.SHOW}, {"LIFT", x.LIFT}, {"SWET", x.SWET}, {"KINX", x.KINX}}));
    out.push_back(pairs({{"LCLP", x.LCLP}, {"PWAT", x.PWAT}, {"TOTL", x.TOTL}, {"CAPE", x.CAPE}}));
    out.push_back(pairs({{"LCLT", x.LCLT}, {"CINS", x.CINS}, {"EQLV", x.EQLV}, {"LFCT", x.LFCT}}));
    out.push_back(pairs({{"BRCH", x.BRCH}}));
    out.push_back("");
    // The eight names and then the two names match the two value lines written for each level
    // below.
    out.push_back("PRES TMPC TMWC DWPC THTE DRCT SKNT OMEG");
    out.push_back("CFRL HGHT");
    for (const auto& l : h.levels) {
        out.push_back(values({l.pressure, l.temperature, l.wetBulb, l.dewPoint, l.equivalentTheta,
                              l.direction, l.speed, l.verticalMotion}));
        out.push_back(values({l.cloudFraction, l.height}));
    }
    return out;
}

std::vector<std::string> surfaceLines(const BufkitStation& station, const std::vector<BufkitHour>& hours) {
    std::vector<std::string> out = {"STN YYMMDD/HHMM PMSL PRES SKTC STC1 SNFL WTNS",
                                    "P01M C01M STC2 LCLD MCLD HCLD",
                                    "SNRA UWND VWND R01M BFGR T2MS",
                                    "Q2MS WXTS WXTP WXTZ WXTR USTM",
                                    "VSTM HLCY SLLH WSYM CDBP VSBK",
                                    "TD2M"};
    // Readers split the lines on blanks: a point without a station number
    // carries 999999 in the number's place.
    std::string number = stationNumberText(core::trim(station.number));
    if (number.empty()) number = "999999";
    for (const auto& h : hours) {
        const auto& s = h.surface;
        // Each hour gives six lines in the order of the name lines above; only the first carries
        // the number and time stamp.
        out.push_back(number + " " + h.timeStamp + " " +
                      values({s[kPMSL], s[kPRES], s[kSKTC], s[kSTC1], s[kSNFL], s[kWTNS]}));
        out.push_back(values({s[kP01M], s[kC01M], s[kSTC2], s[kLCLD], s[kMCLD], s[kHCLD]}));
        out.push_back(values({s[kSNRA], s[kUWND], s[kVWND], s[kR01M], s[kBFGR], s[kT2MS]}));
        out.push_back(values({s[kQ2MS], s[kWXTS], s[kWXTP], s[kWXTZ], s[kWXTR], s[kUSTM]}));
        out.push_back(values({s[kVSTM], s[kHLCY], s[kSLLH], s[kWSYM], s[kCDBP], s[kVSBK]}));
        out.push_back(values({s[kTD2M]}));
    }
    out.push_back("");
    out.push_back("");
    return out;
}

std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    // Every line, the last included, ends with CR LF; an empty list gives empty text.
    for (const auto& l : lines) text += l + "\r\n";
    return text;
}

std::string fileText(const BufkitStation& station, const std::vector<BufkitHour>& hours) {
    // Hours appear in vector order; with no hours, only the header and the surface names are
    // written.
    std::string text = crlf(headerLines());
    for (const auto& h : hours) text += crlf(hourLines(station, h));
    return text + crlf(surfaceLines(station, hours));
}

}  // namespace kest::exports
