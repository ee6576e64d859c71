#!/usr/bin/env python3
"""Writes the station table data/DATA/STNID.DAT and the priority list
data/DATA/STNID-PRIME.DAT.

Sources (Debian packages; scripts/setup.sh --stations installs them):
  /usr/share/weather-util/stations.gz   weather-util-data (ISC licence; built
                                        from public-domain NOAA and OurAirports
                                        data): ICAO stations with positions
  /usr/share/metview/etc/stations-i.db  metview-data (Apache-2.0; WMO Volume A):
                                        WMO index numbers, positions, elevations
  /usr/share/iso-codes/json/iso_3166-1.json  iso-codes: country names to codes
  tools/stations/us_upper_air.txt       US radiosonde numbers and identifiers

Line layout (66 columns): identifier 1-4, latitude 5-10 (F6.2), longitude
11-17 (F7.2, east positive), elevation 18-22 (I5, metres), blanks 23-24, WMO
number 25-29, blank, name 31-60, blank, state 62-63, blank, country 65-66.

Run: python3 tools/stations/make_stnid.py  (needs python3-gdbm)
"""
import ast
import configparser
import dbm.gnu
import gzip
import json
import math
import os
import struct
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
STATIONS = "/usr/share/weather-util/stations.gz"
VOLUME_A = "/usr/share/metview/etc/stations-i.db"
ISO = "/usr/share/iso-codes/json/iso_3166-1.json"

# Country names of the station list that iso-codes does not carry as written.
EXTRA_COUNTRIES = {
    "RUSSIA": "RU", "UNITED STATES": "US", "IRAN": "IR", "SYRIA": "SY", "VIETNAM": "VN",
    "VIET NAM": "VN", "BOLIVIA": "BO", "VENEZUELA": "VE", "TANZANIA": "TZ", "MOLDOVA": "MD",
    "LAOS": "LA", "MACEDONIA": "MK", "NORTH MACEDONIA": "MK", "CZECH REPUBLIC": "CZ",
    "TAIWAN": "TW", "SOUTH KOREA": "KR", "KOREA": "KR", "NORTH KOREA": "KP",
    "REPUBLIC OF KOREA": "KR", "BRUNEI": "BN", "CAPE VERDE": "CV", "IVORY COAST": "CI",
    "COTE D'IVOIRE": "CI", "MICRONESIA": "FM", "CONGO": "CG", "DEMOCRATIC REPUBLIC OF THE CONGO": "CD",
    "SWAZILAND": "SZ", "BURMA": "MM", "MYANMAR": "MM", "EAST TIMOR": "TL", "UNITED KINGDOM": "GB",
    "GREAT BRITAIN": "GB", "VATICAN": "VA", "PALESTINE": "PS", "FALKLAND ISLANDS": "FK",
    "VIRGIN ISLANDS": "VI", "BRITISH VIRGIN ISLANDS": "VG", "SAINT HELENA": "SH",
    "TURKEY": "TR", "TRINIDAD AND TOBAGO": "TT", "ANTIGUA AND BARBUDA": "AG",
    "SAINT KITTS AND NEVIS": "KN", "SAINT VINCENT AND THE GRENADINES": "VC",
    "BOSNIA AND HERZEGOVINA": "BA", "SAO TOME AND PRINCIPE": "ST", "REUNION": "RE",
    "CURACAO": "CW", "NETHERLANDS ANTILLES": "AN", "WALLIS AND FUTUNA": "WF",
}

# Canadian provinces and territories as the station list writes them.
PROVINCES = {
    "AB": "AB", "ALTA": "AB", "ALBERTA": "AB",
    "BC": "BC", "BRITISH COLUMBIA": "BC",
    "MB": "MB", "MAN": "MB", "MANITOBA": "MB",
    "NB": "NB", "NEW BRUNSWICK": "NB",
    "NL": "NL", "NF": "NL", "NFLD": "NL", "NEWFOUNDLAND": "NL", "NEWFOUNDLAND AND LABRADOR": "NL",
    "NS": "NS", "NOVA SCOTIA": "NS",
    "NT": "NT", "NWT": "NT", "NORTHWEST TERRITORIES": "NT",
    "NU": "NU", "NVT": "NU", "NUNAVUT": "NU",
    "ON": "ON", "ONT": "ON", "ONTARIO": "ON",
    "PE": "PE", "PEI": "PE", "PRINCE EDWARD ISLAND": "PE",
    "QC": "QC", "PQ": "QC", "QUE": "QC", "QUEBEC": "QC",
    "SK": "SK", "SASK": "SK", "SASKATCHEWAN": "SK",
    "YT": "YT", "YUKON": "YT", "YUKON TERRITORY": "YT",
}


def ascii_upper(text):
    """Upper-case ASCII with accents dropped."""
    plain = unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode("ascii")
    return plain.upper()


def province_key(text):
    return ascii_upper(text).replace(".", "").strip()


def load_countries():
    with open(ISO, encoding="utf-8") as f:
        data = json.load(f)["3166-1"]
    names = {}
    for c in data:
        for k in ("name", "common_name", "official_name"):
            if k in c:
                names[ascii_upper(c[k])] = c["alpha_2"]
    codes = {c["alpha_2"] for c in data}
    names.update(EXTRA_COUNTRIES)
    return names, codes


def split_description(desc, countries, codes):
    """Name, state and country of a station list description."""
    parts = [p.strip() for p in desc.split(",")]
    country_text = ascii_upper(parts[-1]) if len(parts) > 1 else ""
    country = ""
    if country_text in countries:
        country = countries[country_text]
    elif len(country_text) == 2 and country_text in codes:
        country = country_text
    rest = parts[:-1] if country or len(parts) > 1 else parts
    state = ""
    if country == "US" and len(rest) > 1 and len(rest[-1]) == 2:
        state = rest[-1].upper()
        rest = rest[:-1]
    elif country == "CA":
        if len(rest) > 1 and province_key(rest[-1]) in PROVINCES:
            state = PROVINCES[province_key(rest[-1])]
            rest = rest[:-1]
        elif rest:
            words = rest[-1].split()
            if len(words) > 1 and province_key(words[-1]) in PROVINCES:
                state = PROVINCES[province_key(words[-1])]
                rest[-1] = " ".join(words[:-1])
    name = ascii_upper(", ".join(rest)).strip()[:30]
    return name, state, country


def read_icao(countries, codes):
    cp = configparser.RawConfigParser()
    with gzip.open(STATIONS, "rt", encoding="utf-8") as f:
        cp.read_file(f)
    out = {}
    for sect in cp.sections():
        if len(sect) != 4 or not sect.isalnum():
            continue
        loc = cp.get(sect, "location", fallback="None")
        if loc == "None":
            continue
        lat, lon = ast.literal_eval(loc)
        name, state, country = split_description(cp.get(sect, "description", fallback=""), countries, codes)
        out[sect.upper()] = {
            "lat": round(math.degrees(lat), 2), "lon": round(math.degrees(lon), 2),
            "name": name, "state": state, "country": country, "wmo": "", "elev": None,
        }
    return out


def read_volume_a():
    db = dbm.gnu.open(VOLUME_A, "r")
    out = {}
    key = db.firstkey()
    while key is not None:
        v = db[key]
        if len(v) >= 57:
            number = struct.unpack("<i", key)[0]
            lat, lon = struct.unpack("<qq", v[8:24])
            letters = v[24:28].decode("ascii", "replace")
            elev = struct.unpack("<i", v[40:44])[0]
            name = v[56:].split(b"\0")[0].decode("latin-1")
            out[number] = {"lat": lat / 100.0, "lon": lon / 100.0, "letters": letters, "elev": elev,
                           "name": name}
        key = db.nextkey(key)
    return out


def km(a_lat, a_lon, b_lat, b_lon):
    p1, p2 = math.radians(a_lat), math.radians(b_lat)
    dl = math.radians(b_lon - a_lon)
    c = math.sin(p1) * math.sin(p2) + math.cos(p1) * math.cos(p2) * math.cos(dl)
    return 6371.2 * math.acos(max(-1.0, min(1.0, c)))


def nearest(stations, lat, lon, limit, free_only):
    best, best_d = None, limit
    for ident, s in stations.items():
        if abs(s["lat"] - lat) > 1.0:
            continue
        if free_only and s["wmo"]:
            continue
        d = km(lat, lon, s["lat"], s["lon"])
        if d <= best_d:
            best, best_d = ident, d
    return best


def line(ident, s):
    elev = "%5d" % s["elev"] if s["elev"] is not None else "     "
    text = "%-4s%6.2f%7.2f%s  %-5s %-30s %-2s %-2s" % (
        ident, s["lat"], s["lon"], elev, s["wmo"], s["name"][:30], s["state"], s["country"])
    assert len(text) == 66, text
    return text


def main():
    countries, codes = load_countries()
    stations = read_icao(countries, codes)
    volume_a = read_volume_a()
    us_numbers = set()
    with open(os.path.join(HERE, "us_upper_air.txt")) as f:
        for raw in f:
            raw = raw.strip()
            if not raw or raw.startswith("#"):
                continue
            number, ident = raw.split()
            number = int(number)
            us_numbers.add(number)
            va = volume_a.get(number)
            if va is None:
                sys.exit("WMO %d is not in Volume A" % number)
            joined = False
            for prefix in ("K", "P"):
                s = stations.get(prefix + ident)
                if s and km(s["lat"], s["lon"], va["lat"], va["lon"]) <= 10.0:
                    s["wmo"], s["elev"] = "%05d" % number, va["elev"]
                    joined = True
                    break
            if not joined:
                name, state, _ = split_description(va["name"], countries, codes)
                if "," in va["name"]:
                    state = va["name"].split(",")[-1].strip(" .").upper()[:2]
                stations[" " + ident] = {
                    "lat": va["lat"], "lon": va["lon"], "name": ascii_upper(va["name"].split(",")[0])[:30],
                    "state": state, "country": "US", "wmo": "%05d" % number, "elev": va["elev"],
                }
    for number in sorted(volume_a):
        va = volume_a[number]
        if number in us_numbers or "T" not in va["letters"]:
            continue
        ident = nearest(stations, va["lat"], va["lon"], 3.0, True)
        if ident is not None:
            stations[ident]["wmo"], stations[ident]["elev"] = "%05d" % number, va["elev"]
    lines = [line(i, stations[i]) for i in sorted(stations)]
    out = os.path.join(ROOT, "data", "DATA")
    with open(os.path.join(out, "STNID.DAT"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    prime = [l for l in lines if l[24:29].strip()]
    with open(os.path.join(out, "STNID-PRIME.DAT"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(prime) + "\n")
    print("STNID.DAT %d lines, STNID-PRIME.DAT %d lines" % (len(lines), len(prime)))


if __name__ == "__main__":
    main()
