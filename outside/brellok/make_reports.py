#!/usr/bin/env python3
"""Writes the bundled raw observations of 15 December 2005 12 UTC:

  data/OBS/RAW/Surface/METAR_2005121512.TXT  METAR reports (FM 15)
  data/OBS/RAW/Upper/TEMP_2005121512.TXT     TEMP reports (FM 35), parts A and B

They are made for the demonstration, not observed: a synoptic situation that
agrees with the bundled frontal-position bulletin of that hour
(data/OBS/RAW/Surface/Front/CODSUS_2005121512.TXT): a 998 hPa low over
eastern Kansas with a cold front to central Texas and a warm front to
northern Illinois, highs of 1024 hPa over the Dakotas, 1030 hPa over
northwestern Ontario and 1021 hPa off the Carolinas, a mid-December early
morning. Sea-level pressure is a sum of Gaussian highs and lows; winds blow
along the isobars turned 25 degrees towards low pressure; temperature and
moisture follow the air masses on either side of the fronts; upper-air
heights are integrated hypsometrically from the sea-level pressure and the
temperatures, so that every level agrees with the levels below it.

A few reports are spoiled on purpose (an unknown station, a report without
its time group, a corrupt temperature group, a report of the hour before,
a part C report) so that the converter's log shows how they are handled.

Run: python3 outside/brellok/make_reports.py   (from the top folder)
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
RD, G = 287.05, 9.80665

HIGHS_LOWS = [(1024, 45.0, -100.0, 900.0), (1030, 50.0, -90.0, 1100.0), (1021, 32.0, -78.0, 900.0),
              (998, 40.0, -95.0, 700.0), (1006, 52.0, -105.0, 700.0)]


def slp(lat, lon):
    p = 1013.0
    for v, la, lo, r in HIGHS_LOWS:
        d = dist(lat, lon, la, lo)
        p += (v - 1013.0) * math.exp(-(d / r) ** 2)
    return p


def dist(la1, lo1, la2, lo2):
    p1, p2 = math.radians(la1), math.radians(la2)
    h = math.sin((p2 - p1) / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(math.radians(lo2 - lo1) / 2) ** 2
    return 2 * 6371.2 * math.asin(min(1.0, math.sqrt(h)))


def wind(lat, lon):
    """Direction (from, degrees) and speed (knots) of the surface wind."""
    e = 0.25
    dpdx = (slp(lat, lon + e) - slp(lat, lon - e)) / (2 * e * 111.2 * math.cos(math.radians(lat)))
    dpdy = (slp(lat + e, lon) - slp(lat - e, lon)) / (2 * e * 111.2)
    # Geostrophic: u = -dp/dy, v = dp/dx (northern hemisphere), turned towards low pressure.
    u, v = -dpdy, dpdx
    a = math.radians(25.0)
    u, v = u * math.cos(a) - v * math.sin(a), u * math.sin(a) + v * math.cos(a)
    speed = min(28.0, 1300.0 * math.hypot(u, v) / max(0.5, math.sin(math.radians(lat)) * 2))
    direction = (math.degrees(math.atan2(-u, -v)) + 360.0) % 360.0
    return direction, speed


def air_mass(lat, lon):
    """'warm' sector, 'cold' air behind the cold front, 'north' of the warm front, 'west', 'south-east'."""
    if lon < -104.0:
        return "west"
    cold_front_lon = -95.0 - (40.0 - lat)  # 40N 95W to 36N 99W and on
    warm_front_lat = 40.0 + (lon + 95.0) * 0.25  # 40N 95W to 42N 87W
    if lat > warm_front_lat:
        return "north"
    if lon < cold_front_lon:
        return "cold"
    if lon > -84.0:
        return "south-east"
    return "warm"


def sea_level_temperature(lat, lon):
    """Temperature and dew point (deg C) reduced to sea level."""
    m = air_mass(lat, lon)
    base = 13.0 - 1.0 * (lat - 30.0)
    if m == "warm":
        return base + 6.0, base + 3.5
    if m == "cold":
        return base - 4.0, base - 12.0
    if m == "north":
        return base - 3.0, base - 5.0
    if m == "south-east":
        return base + 1.0, base - 4.0
    return base + 2.0, base - 10.0


def profile(lat, lon, t0):
    """Temperatures (deg C) of the standard levels from a sea-level temperature."""
    m = air_mass(lat, lon)
    trough = math.exp(-((lon + 103.0) / 9.0) ** 2)
    t850 = t0 - 9.0 + (4.0 if m == "warm" else 0.0) - 3.0 * trough
    t700 = t850 - 10.0 - 2.0 * trough
    t500 = -20.0 - 0.55 * (lat - 30.0) - 4.0 * trough
    levels = {1000: t0 - 0.5, 925: (t0 + t850) / 2 + (1.5 if m in ("warm", "north") else -1.0), 850: t850,
              700: t700, 500: t500, 400: t500 - 11.0, 300: t500 - 24.0, 250: t500 - 30.0, 200: t500 - 31.0,
              150: t500 - 30.0, 100: t500 - 28.0}
    return levels


def heights(p_sl, temps):
    """Geopotential heights of the standard levels: hypsometric from sea level."""
    out = {}
    levels = sorted(temps, reverse=True)
    z = RD * (temps[1000] + 273.15) / G * math.log(p_sl / 1000.0)
    out[1000] = z
    for a, b in zip(levels, levels[1:]):
        tm = (temps[a] + temps[b]) / 2 + 273.15
        z += RD * tm / G * math.log(a / b)
        out[b] = z
    return out


def upper_wind(lat, lon, p):
    d, s = wind(lat, lon)
    trough = math.exp(-((lon + 103.0) / 9.0) ** 2)
    f = {1000: 0.0, 925: 0.35, 850: 0.55, 700: 0.75, 500: 0.9, 400: 1.0, 300: 1.0, 250: 1.0, 200: 1.0,
         150: 1.0, 100: 1.0}[p]
    # Veering with height to south-westerly flow ahead of the trough, westerly further up.
    target = 240.0 - 25.0 * trough + (lon + 95.0) * 0.8
    direction = (d + f * (((target - d + 180.0) % 360.0) - 180.0)) % 360.0
    speed = s + f * (35.0 + 45.0 * (1.0 if p <= 300 else 0.6) + 10.0 * trough)
    if p <= 150:
        speed *= 0.6
    return direction, speed


def station_table():
    table = {}
    with open(os.path.join(TOP, "data", "DATA", "STNID.DAT")) as f:
        for line in f:
            ident, wmo = line[0:4], line[23:29].strip()
            lat, lon = float(line[4:10]), float(line[10:17])
            elev = float(line[17:22]) if line[17:22].strip() else None
            table.setdefault(ident, (lat, lon, elev))
            if wmo:
                table.setdefault(wmo, (lat, lon, elev))
    return table


SURFACE = ("KOKC KTUL KDFW KAMA KDDC KICT KMCI KSTL KORD KMSP KDSM KOMA KDEN KSLC KPHX KABQ KELP KSAT KIAH "
           "KMSY KMEM KLIT KJAN KBNA KATL KBHM KCLT KRDU KDCA KPHL KJFK KBOS KPIT KCLE KDTW KIND KCVG KSDF KMKE "
           "KGRB KFAR KBIS KRAP KBIL KGTF KBOI KSEA KPDX KSFO KLAX KLAS KRNO KMIA KTPA KJAX CYWG CYYZ CYUL KLBB "
           "KMAF KSGF KTOP KLNK KGLD KINL KDLH").split()
# Elevations the table leaves blank (metres).
ELEVATION = {"KOKC": 397, "KTUL": 206, "KDFW": 182, "KICT": 408, "KMCI": 313, "KSTL": 172, "KORD": 205,
             "KMSP": 256, "KDSM": 294, "KOMA": 299, "KDEN": 1656, "KPHX": 337, "KELP": 1194, "KSAT": 242,
             "KIAH": 29, "KMSY": 1, "KMEM": 87, "KLIT": 78, "KBNA": 183, "KATL": 308, "KBHM": 189, "KCLT": 228,
             "KRDU": 132, "KDCA": 5, "KPHL": 9, "KJFK": 4, "KBOS": 6, "KCLE": 241, "KDTW": 192, "KIND": 241,
             "KCVG": 269, "KSDF": 149, "KMKE": 206, "KFAR": 274, "KRAP": 966, "KBIL": 1088, "KGTF": 1120,
             "KSEA": 132, "KPDX": 9, "KSFO": 4, "KLAX": 38, "KLAS": 664, "KRNO": 1344, "KMIA": 3, "KTPA": 8,
             "CYWG": 239, "CYYZ": 173, "CYUL": 36, "KLBB": 988, "KLNK": 362, "KGLD": 1112, "KDLH": 432}
UPPER = ("72357 72451 72249 72340 72440 72558 72649 74560 72632 72469 72363 72265 72240 72230 72327 72520 "
         "72501 72317 72215 72210 72662 72764 72776 72572 72376 72493").split()


def metar_temp(t):
    r = int(round(t))
    return ("M%02d" % -r) if r < 0 else "%02d" % r


def tenths_group(t, d):
    def one(x):
        v = int(round(x * 10))
        return ("1%03d" % -v) if v < 0 else "0%03d" % v
    return "T" + one(t) + one(d)


def weather(lat, lon, mass, t):
    """Present weather and cloud groups."""
    wf = 40.0 + (lon + 95.0) * 0.25
    near_low = dist(lat, lon, 40.0, -95.0) < 450
    if mass == "north" and lat - wf < 2.5 and lon > -97:
        wx = "-FZRA" if t > -3 else "-SN"
        return [wx, "BR"], ["OVC008"]
    if mass == "cold" and near_low:
        return ["-SN"], ["BKN015", "OVC030"]
    if mass == "warm":
        if lon + 95.0 + (40.0 - lat) < 2.0:
            return ["-SHRA"], ["BKN025", "OVC050"]
        return ["BR"], ["BKN012"]
    if mass == "north":
        return [], ["OVC025"]
    if mass == "cold":
        return [], ["SCT060"]
    return [], ["FEW250"] if mass == "west" else ["CLR"]


def metar(ident, table):
    lat, lon, elev = table[ident]
    elev = ELEVATION.get(ident, elev if elev is not None else 0)
    p = slp(lat, lon)
    t0, d0 = sea_level_temperature(lat, lon)
    mass = air_mass(lat, lon)
    t = t0 - 0.0065 * elev
    d = min(t, d0 - 0.002 * elev)
    direction, speed = wind(lat, lon)
    wx, clouds = weather(lat, lon, mass, t)
    if speed < 2.5:
        w = "00000KT"
    else:
        w = "%03d%02dKT" % (int(round(direction / 10.0)) * 10 or 360, round(speed))
        if speed > 20:
            w = w[:5] + "G%02dKT" % round(speed + 9)
    vis = "10SM"
    if "BR" in wx:
        vis = "3SM"
    if "-FZRA" in wx or "-SN" in wx:
        vis = "1 1/2SM" if "BR" in wx else "4SM"
    alt = "A%04d" % round(p / 33.8639 * 100)
    tend_a = 7 if air_mass(lat, lon) in ("warm", "north", "south-east") and lon > -100 else 2
    change = abs(int(round((p - 1013.0) * 0.08 * 10))) % 40 + 3
    groups = ["METAR", ident, "151153Z", w, vis] + wx + clouds + [
        "%s/%s" % (metar_temp(t), metar_temp(d)), alt, "RMK", "AO2",
        "SLP%03d" % (round(p * 10) % 1000), tenths_group(t, d), "5%d%03d" % (tend_a, change)]
    if ident.startswith("C"):
        groups = groups[:groups.index("RMK")] + ["RMK", "SLP%03d" % (round(p * 10) % 1000)]
        groups[groups.index(alt)] = "Q%04d" % round(p)  # Canadian stations in hectopascals here
    return " ".join(groups) + "="


def ttt(t):
    v = int(round(abs(t) * 10))
    if t < 0 and v % 2 == 0:
        v += 1
    if t >= 0 and v % 2 == 1:
        v -= 1 if v > 0 else -1
    return "%03d" % v


def dd(t, d):
    dep = t - d
    return "%02d" % (int(round(dep * 10)) if dep <= 5.0 else int(round(dep)) + 50)


def dddff(direction, speed):
    d5 = int(round(direction / 5.0)) * 5 % 360 or 360
    s = int(round(speed))
    return "%03d%02d" % (d5 + s // 100, s % 100)


def coded_height(p, z):
    z = int(round(z))
    if p == 1000:
        return "%03d" % (z if z >= 0 else 500 - z)
    if p in (925, 850, 700):
        return "%03d" % (z % 1000)
    return "%03d" % ((z // 10) % 1000)


def temp_reports(wmo, table):
    lat, lon, elev = table[wmo]
    elev = elev or 0
    p_sl = slp(lat, lon)
    t0, d0 = sea_level_temperature(lat, lon)
    temps = profile(lat, lon, t0)
    z = heights(p_sl, temps)
    t_sfc = t0 - 0.0065 * elev
    d_sfc = min(t_sfc, d0 - 0.002 * elev)
    p_sfc = p_sl * math.exp(-G * elev / (RD * (t_sfc + 273.15 + 0.00325 * elev)))
    a = ["TTAA", "65121", wmo, "99%03d" % (round(p_sfc) % 1000), ttt(t_sfc) + dd(t_sfc, d_sfc),
         dddff(*wind(lat, lon))]
    moist = {1000: 2.0, 925: 3.0, 850: 6.0, 700: 12.0, 500: 18.0, 400: 20.0, 300: 25.0}
    for p in (1000, 925, 850, 700, 500, 400, 300, 250, 200, 150, 100):
        ind = {1000: "00", 925: "92", 850: "85", 700: "70", 500: "50", 400: "40", 300: "30", 250: "25",
               200: "20", 150: "15", 100: "10"}[p]
        a.append(ind + coded_height(p, z[p]))
        if p > p_sfc:
            a += ["/////", "/////"]
            continue
        t = temps[p]
        a.append(ttt(t) + (dd(t, t - moist[p]) if p in moist else "//"))
        a.append(dddff(*upper_wind(lat, lon, p)))
    trop = 250 - 5 * int(lat - 30)
    a += ["88%03d" % trop, ttt(temps[250] - 1.0) + "//", dddff(*upper_wind(lat, lon, 250))]
    d, s = upper_wind(lat, lon, 250)
    a += ["77%03d" % trop, dddff(d, s + 12), "31313", "58708", "81103"]
    # Part B: significant temperature levels, then winds.
    pb = [round(p_sfc), round(p_sfc) - 40, 800, 640, 470, trop]
    tb = [t_sfc, t_sfc + (1.5 if air_mass(lat, lon) in ("warm", "north") else -3.0)]
    def interp(p):
        ps = sorted(temps)
        for lo, hi in zip(ps, ps[1:]):
            if lo <= p <= hi:
                w = math.log(p / lo) / math.log(hi / lo)
                return temps[lo] + w * (temps[hi] - temps[lo])
        return temps[1000]
    tb += [interp(800) + 0.8, interp(640) - 0.6, interp(470) + 0.4, temps[250] - 1.0]
    b = ["TTBB", "6512/", wmo]
    for n, (p, t) in enumerate(zip(pb, tb)):
        if p > p_sfc + 0.5 or (n > 0 and p >= pb[0]):
            continue
        nn = "%d%d" % ((n % 10,) * 2) if n < 10 else "%d%d" % (((n - 9) % 10,) * 2)
        dew = d_sfc if n == 0 else t - (2.0 + 2.5 * n)
        b += [nn + "%03d" % (p % 1000), ttt(t) + (dd(t, dew) if p >= 300 else "//")]
    b.append("21212")
    for n, p in enumerate([round(p_sfc), 900, 750, 600, 400]):
        if n > 0 and p >= round(p_sfc):
            continue
        pp = min((k for k in temps), key=lambda k: abs(k - p))
        b += ["%d%d" % (n, n) + "%03d" % (p % 1000), dddff(*upper_wind(lat, lon, pp if n else 1000))]
    b += ["31313", "58708", "81103"]
    # Renumber the significant levels in order (00, 11, 22, ...).
    def renumber(groups):
        out, k, n = [], 3, 0
        out += groups[:3]
        while k < len(groups):
            g = groups[k]
            if g in ("21212", "31313"):
                out.append(g)
                n = 0
                if g == "31313":
                    out += groups[k + 1:]
                    break
                k += 1
                continue
            out += ["%d%d" % (n, n) + g[2:], groups[k + 1]]
            n = n + 1 if n < 9 else 1
            k += 2
        return out
    return " ".join(a) + "=", " ".join(renumber(b)) + "="


def wrap(report, width=69):
    words, lines, line = report.split(), [], ""
    for w in words:
        if line and len(line) + 1 + len(w) > width:
            lines.append(line)
            line = w
        else:
            line = (line + " " + w) if line else w
    lines.append(line)
    return "\n".join(lines)


def main():
    table = station_table()
    head = ["# Demonstration observations of 15 December 2005 12 UTC, written by",
            "# outside/brellok/make_reports.py to agree with the frontal-position bulletin",
            "# of that hour; not observed."]
    metars = [metar(s, table) for s in SURFACE]
    # Spoiled on purpose, and one of the hour before.
    metars += ["METAR KZZZ 151153Z 18010KT 10SM CLR 10/05 A3000=",
               "METAR KTOP 35008KT 10SM SCT060 02/M06 A3020=",
               "METAR KCOS 151154Z 34006KT 10SM FEW200 1X/M12 A3024 RMK AO2 SLP248=",
               "METAR KOKC 151053Z 35010KT 10SM SKC 00/M06 A3010=",
               "SPECI KSTL 151128Z 16012KT 5SM -RA BR OVC009 13/12 A2968 RMK AO2 P0001="]
    os.makedirs(os.path.join(TOP, "data", "OBS", "RAW", "Surface"), exist_ok=True)
    with open(os.path.join(TOP, "data", "OBS", "RAW", "Surface", "METAR_2005121512.TXT"), "w", newline="\n") as f:
        f.write("\n".join(head) + "\nSAUS70 KWBC 151200\n" + "\n".join(metars) + "\n")
    temps = []
    for w in UPPER:
        a, b = temp_reports(w, table)
        temps += [wrap(a), wrap(b)]
    temps += ["TTCC 65120 72357 70880 558// 27545 50400 603// 26040 88999 77999=",
              "TTAA 6512/ 72201 99015 21462 12005 00123 2A4// 13010="]
    os.makedirs(os.path.join(TOP, "data", "OBS", "RAW", "Upper"), exist_ok=True)
    with open(os.path.join(TOP, "data", "OBS", "RAW", "Upper", "TEMP_2005121512.TXT"), "w", newline="\n") as f:
        f.write("\n".join(head) + "\nUSUS70 KWBC 151200\n" + "\n".join(temps) + "\n")


if __name__ == "__main__":
    main()
