#include "observation_writer.h"

#include <cstdio>
#include <sstream>

namespace kest::brellok {
namespace {

std::string f9(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%9.2f", double(v));
    return b;
}

std::string right(const std::string& s, size_t n) {
    return s.size() >= n ? s.substr(s.size() - n) : std::string(n - s.size(), ' ') + s;
}

void section(std::string& out, const char* name, const std::vector<Level>& levels) {
    char b[64];
    out += std::string(" ") + name + "\n";
    std::snprintf(b, sizeof b, " %11d\n", int(levels.size()));
    out += b;
    for (const auto& l : levels) {
        std::snprintf(b, sizeof b, " %3d   ", l.flag);
        out += b + f9(l.pressure) + f9(l.height) + f9(l.temperature) + f9(l.dewPoint) + f9(l.direction) +
               f9(l.speed) + "\n";
    }
}

std::string cols(const std::string& line, size_t first, size_t last) {
    if (line.size() < first) return {};
    return line.substr(first - 1, last - first + 1);
}

bool number(const std::string& line, size_t first, size_t last, float& v) {
    std::istringstream in(cols(line, first, last));
    std::string rest;
    return bool(in >> v) && !(in >> rest);
}

bool holds(const std::string& line, size_t first, size_t last, const char* what) {
    return cols(line, first, last).find(what) != std::string::npos;
}

}  // namespace

std::string observationText(const ObservationContents& c) {
    std::string out;
    for (const auto& s : c.surface) {
        out += " " + right(s.identifier, 4) + " " + right(s.wmo, 5);
        for (size_t k = 0; k < 7; ++k) out += f9(s.values[k]);
        out += "\n  ";
        for (size_t k = 7; k < 15; ++k) out += f9(s.values[k]);
        out += "\n";
    }
    out += " **** 99999";
    for (int k = 0; k < 7; ++k) out += f9(0.0f);
    out += "\n  ";
    for (int k = 0; k < 8; ++k) out += f9(0.0f);
    out += "\n";
    for (const auto& u : c.upperAir) {
        char b[64];
        out += " FOUND\n MESSAGE\n";
        out += " " + right(u.identifier, 4) + " " + right(u.wmo, 5) + "\n";
        std::snprintf(b, sizeof b, "  %10.2f%10.2f%10.2f\n", double(u.latitude), double(u.longitude),
                      double(u.elevation));
        out += b;
        section(out, "TTAA", u.ttaa);
        section(out, "TTBB", u.ttbb);
        section(out, "PPBB", u.ppbb);
    }
    return out;
}

bool readObservationText(const std::string& text, ObservationContents& c, std::string& why) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    c = ObservationContents{};
    size_t at = 0;
    auto fail = [&](size_t n) {
        why = "LINE " + std::to_string(n + 1) + " CANNOT BE READ: " + (n < lines.size() ? lines[n] : "");
        return false;
    };
    for (; at < lines.size(); at += 2) {
        if (cols(lines[at], 2, 5) == "****") break;
        if (at + 1 >= lines.size()) return fail(at);
        SurfaceLine s;
        s.identifier = cols(lines[at], 2, 5);
        s.wmo = cols(lines[at], 7, 11);
        for (size_t k = 0; k < 7; ++k)
            if (!number(lines[at], 12 + 9 * k, 20 + 9 * k, s.values[k])) return fail(at);
        for (size_t k = 0; k < 8; ++k)
            if (!number(lines[at + 1], 3 + 9 * k, 11 + 9 * k, s.values[7 + k])) return fail(at + 1);
        c.surface.push_back(s);
    }
    at += 2;
    while (at < lines.size()) {
        if (!holds(lines[at], 2, 11, "FOUND")) {
            ++at;
            continue;
        }
        if (at + 3 >= lines.size()) return fail(at);
        UpperAirBlock u;
        u.identifier = cols(lines[at + 2], 2, 5);
        u.wmo = cols(lines[at + 2], 7, 11);
        const std::string& p = lines[at + 3];
        if (!number(p, 3, 12, u.latitude) || !number(p, 13, 22, u.longitude) || !number(p, 23, 32, u.elevation))
            return fail(at + 3);
        at += 4;
        for (auto [name, levels] : {std::pair{"TTAA", &u.ttaa}, {"TTBB", &u.ttbb}, {"PPBB", &u.ppbb}}) {
            if (at + 1 >= lines.size() || !holds(lines[at], 2, 11, name)) return fail(at);
            float count = 0.0f;
            if (!number(lines[at + 1], 2, 12, count) || count < 0.0f) return fail(at + 1);
            at += 2;
            for (int n = 0; n < int(count); ++n, ++at) {
                if (at >= lines.size()) return fail(at);
                Level l;
                float flag = 0.0f;
                const std::string& t = lines[at];
                if (!number(t, 2, 4, flag) || !number(t, 8, 16, l.pressure) || !number(t, 17, 25, l.height) ||
                    !number(t, 26, 34, l.temperature) || !number(t, 35, 43, l.dewPoint) ||
                    !number(t, 44, 52, l.direction) || !number(t, 53, 61, l.speed))
                    return fail(at);
                l.flag = int(flag);
                levels->push_back(l);
            }
        }
        c.upperAir.push_back(u);
    }
    return true;
}

}  // namespace kest::brellok
