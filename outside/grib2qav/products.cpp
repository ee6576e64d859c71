#include "products.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "eccodes_keys.h"
#include "grib_tables.h"

namespace kest::grib2qav {
namespace {

// The parameter codes of a field as its own sections write them.
std::string sectionCodes(const SectionCodes& c) {
    if (c.edition == 1)
        return "table " + std::to_string(c.table) + " parameter " + std::to_string(c.parameter);
    return "discipline " + std::to_string(c.discipline) + " category " + std::to_string(c.category) +
           " number " + std::to_string(c.number);
}

// The name of a statistic of GRIB 2 code table 4.10.
std::string statisticName(long code) {
    static const char* kNames[] = {"average",
                                   "accumulation",
                                   "maximum",
                                   "minimum",
                                   "difference",
                                   "root mean square",
                                   "standard deviation",
                                   "covariance",
                                   "difference",
                                   "ratio",
                                   "standardized anomaly",
                                   "summation"};
    if (code >= 0 && code < long(std::size(kNames))) return kNames[code];
    return "statistic " + std::to_string(code);
}

// What the grid file holds under a parameter, in words.
std::string heldAs(const ParameterCode& p) {
    const std::string what = p.statistic == kInstant ? "instant value" : statisticName(p.statistic);
    return std::string(p.word) + ", which the grid file holds as " +
           (std::string("aeiou").find(what[0]) == std::string::npos ? "a " : "an ") + what;
}

// The GRIB 2 product templates the converters read (code table 4.0): a
// forecast at one time (4.0), a statistic over a time range (4.8), and
// those they name when passing them over.
bool templateKnown(long t) {
    for (long k : {0, 1, 2, 5, 6, 8, 9, 10, 11, 12})
        if (t == k) return true;
    return false;
}

// Whether the product of a message means what the grid file holds under
// its parameter: a forecast or analysis at one time, or the statistic over
// a time range that the parameter is (total precipitation accumulated,
// maximum and minimum temperature). Ensemble members, products derived from
// an ensemble, probabilities and other statistics are passed over, named.
bool productTaken(codes_handle* h, const SectionCodes& codes, const ParameterCode& p,
                  const std::string& range, std::string& why) {
    if (codes.edition == 1) {
        // NCEP's ensemble extension of the product definition section.
        if (getLong(h, "centre") == 7 && getLong(h, "localDefinitionNumber", -1) == 1) {
            why = "ensemble forecast (NCEP extension: type " + std::to_string(getLong(h, "type")) +
                  ", number " + std::to_string(getLong(h, "identificationNumber")) +
                  "), not the model's own run";
            return false;
        }
        // Time range indicators of GRIB 1 code table 5.
        const long indicator = getLong(h, "timeRangeIndicator", 0);
        if (indicator == 0 || indicator == 1 || indicator == 10) return true;
        long statistic = -2;
        if (indicator == 2 && (p.statistic == kMaximum || p.statistic == kMinimum)) return true;
        if (indicator == 3) statistic = kAverage;
        if (indicator == 4) statistic = kAccumulation;
        if (statistic == p.statistic) return true;
        why = (statistic >= 0 ? statisticName(statistic) + " over forecast " : "forecast ") + range +
              " (time range indicator " + std::to_string(indicator) + ") of " + heldAs(p);
        return false;
    }
    const long templateNumber = codes.productTemplate;
    const std::string named = "product template 4." + std::to_string(templateNumber);
    switch (templateNumber) {
        case 0:
            return true;
        case 8: {
            const long statistic = getLong(h, "typeOfStatisticalProcessing", 255);
            // A parameter that is a statistic itself may leave the code missing.
            if (statistic == p.statistic || (statistic == 255 && p.statistic != kInstant)) return true;
            why = (statistic == 255 ? std::string("statistic not given") : statisticName(statistic)) +
                  " over forecast " + range + " (" + named + ") of " + heldAs(p);
            return false;
        }
        case 1:
        case 11:
            why = "ensemble member " + std::to_string(getLong(h, "perturbationNumber")) + " of " +
                  std::to_string(getLong(h, "numberOfForecastsInEnsemble")) + " (" + named +
                  "), not the model's own run";
            return false;
        case 2:
        case 12:
            why = "derived from an ensemble (" + named + "), not the model's own run";
            return false;
        case 5:
        case 9:
            why = "a probability (" + named + ")";
            return false;
        case 6:
        case 10:
            why = "a percentile (" + named + ")";
            return false;
        default:
            return false;  // templateKnown() has named it
    }
}

// The units of a forecast step, GRIB 1 code table 4 and GRIB 2 code table
// 4.4 (the same numbers for the units both have).
std::string stepUnitName(long unit) {
    switch (unit) {
        case 0:
            return "min";
        case 1:
            return "h";
        case 2:
            return "days";
        case 10:
            return "x 3 h";
        case 11:
            return "x 6 h";
        case 12:
            return "x 12 h";
        case 13:
        case 254:
            return "s";
        default:
            return "(unit " + std::to_string(unit) + ")";
    }
}

// The forecast step of a message in whole hours: the end of its time range
// read in minutes, when that is a whole number of hours that the grid file's
// hours (16-bit) reach. Otherwise why not, naming the step as the message
// gives it. `beginMinutes` is the start of the time range.
std::optional<int> forecastHour(codes_handle* h, const SectionCodes& codes, std::string& range,
                                long& beginMinutes, std::string& why) {
    const bool one = codes.edition == 1;
    const long unit = getLong(h, one ? "unitOfTimeRange" : "indicatorOfUnitOfTimeRange", -1);
    const long start = getLong(h, one ? "P1" : "forecastTime", -1);
    const std::string given = std::to_string(start) + " " + stepUnitName(unit);
    // ecCodes gives the step in the unit asked; a step that is no whole
    // number of minutes refuses the unit.
    size_t len = 1;
    long begin = 0, end = 0;
    if (codes_set_string(h, "stepUnits", "m", &len) != 0 || codes_get_long(h, "startStep", &begin) != 0 ||
        codes_get_long(h, "endStep", &end) != 0) {
        why = "forecast step " + given + " is not a whole number of minutes, nor of hours";
        return std::nullopt;
    }
    range = begin == end ? std::to_string(end) + " min"
                         : std::to_string(begin) + "-" + std::to_string(end) + " min";
    if (end % 60 != 0 || end < 0) {
        why = "forecast step " + range + " is not a whole hour (the grid file keeps whole hours)";
        return std::nullopt;
    }
    range = begin == end
                ? "hour " + std::to_string(end / 60)
                : (begin % 60 == 0 ? "hours " + std::to_string(begin / 60) + "-" + std::to_string(end / 60)
                                   : "steps " + range);
    // The grid file keeps a field's hour in 16 bits.
    constexpr long kLastHour = 32767;
    if (end / 60 > kLastHour) {
        why = "forecast " + range + " is beyond the last hour a grid file holds (" +
              std::to_string(kLastHour) + ")";
        return std::nullopt;
    }
    beginMinutes = begin;
    return int(end / 60);
}

// The pressure of an isobaric level in Pa, as the message codes it (GRIB 2:
// its scaled value and scale factor; GRIB 1: hPa, or Pa for ecCodes'
// isobaricInPa); nothing for other levels.
std::optional<double> isobaricPascals(codes_handle* h, const SectionCodes& codes, const std::string& type) {
    if (type != "isobaricInhPa" && type != "isobaricInPa") return std::nullopt;
    if (codes.edition == 2 && getLong(h, "typeOfFirstFixedSurface") == 100) {
        const long scale = getLong(h, "scaleFactorOfFirstFixedSurface", 0);
        const long value = getLong(h, "scaledValueOfFirstFixedSurface", 0);
        if (scale >= -9 && scale <= 9) return double(value) * std::pow(10.0, double(-scale));
    }
    return type == "isobaricInPa" ? double(getLong(h, "level")) : 100.0 * double(getLong(h, "level"));
}

}  // namespace

std::string describe(codes_handle* h, const SectionCodes& codes) {
    const std::string name = getString(h, "shortName");
    const std::string type = getString(h, "typeOfLevel");
    long level = 0;
    const bool levelRead = codes_get_long(h, "level", &level) == 0;
    if (!name.empty() && name != "unknown" && !type.empty() && levelRead)
        return name + " " + type + " " + std::to_string(level);
    std::string text = sectionCodes(codes);
    if (codes.edition == 2) text += ", product template 4." + std::to_string(codes.productTemplate);
    return text;
}

bool valuesKept(const std::vector<float>& values, std::string& why) {
    // Values above 1.0E30 are the grid file's missing-value code.
    constexpr double kMissingCode = 1.0e30;
    size_t bad = 0, first = 0;
    for (size_t k = 0; k < values.size(); ++k)
        if (!std::isfinite(values[k]) || std::fabs(double(values[k])) > kMissingCode) {
            if (bad++ == 0) first = k;
        }
    if (bad == 0) return true;
    why = std::to_string(bad) + " of " + std::to_string(values.size()) +
          " values not finite or beyond 1.0E30 (the grid file's missing-value code), the first at point " +
          std::to_string(first + 1) + " of the message";
    return false;
}

// The word of an accumulated precipitation by its period: "TPCP" from the
// run's start, "TPC6", "TPC3", "TPC2", "TPC1" for six-, three-, two- and
// one-hour amounts, as the program reads them; nothing for another period.
std::optional<std::string> accumulationWord(long beginMinutes, long endMinutes) {
    if (beginMinutes == 0 || beginMinutes == endMinutes) return std::string("TPCP");
    const long period = endMinutes - beginMinutes;
    if (beginMinutes % 60 != 0 || period % 60 != 0) return std::nullopt;
    for (long hours : {6L, 3L, 2L, 1L})
        if (period == 60 * hours) return "TPC" + std::to_string(hours);
    return std::nullopt;
}

Verdict identify(codes_handle* h, const SectionCodes& codes, Decoded& d, std::string& why) {
    const Verdict passedOver = Verdict::PassedOver;
    const long edition = codes.edition;
    // A template ecCodes cannot read gives none of its keys: the codes come
    // from the section itself.
    if (edition == 2 && !templateKnown(codes.productTemplate)) {
        const auto p = grib2Parameter(codes.discipline, codes.category, codes.number);
        why = "product template 4." + std::to_string(codes.productTemplate) +
              " is not converted (forecasts at one time, template 4.0, and the accumulations and extremes of "
              "template 4.8 that TPCP, TMAX and TMIN are, are); its parameter (" +
              sectionCodes(codes) + ") " +
              (p ? "is " + std::string(p->word) : std::string("is not known either"));
        return passedOver;
    }
    std::optional<ParameterCode> p;
    if (edition == 1)
        p = grib1Parameter(codes.table, codes.parameter);
    else if (edition == 2)
        p = grib2Parameter(codes.discipline, codes.category, codes.number);
    if (!p) {
        why = "parameter not known (" +
              (edition == 1 ? "centre " + std::to_string(getLong(h, "centre")) + " " : "") +
              sectionCodes(codes) + ")";
        return passedOver;
    }
    const std::string levelType = getString(h, "typeOfLevel");
    auto level = levelWord(levelType, getLong(h, "level"));
    if (const auto pascals = isobaricPascals(h, codes, levelType)) {
        // The grid file keeps an isobaric level in whole hPa: 50 Pa is
        // no level of it, though it is isobaric.
        level = std::nullopt;
        if (std::fmod(*pascals, 100.0) == 0.0) level = levelWord("isobaricInhPa", long(*pascals / 100.0));
        if (!level) {
            char b[64];
            std::snprintf(b, sizeof b, "%g Pa", *pascals);
            why = "isobaric level of " + std::string(b) +
                  ", not a whole hPa (the grid file keeps isobaric levels in whole hPa, 1 to 9999)";
            return passedOver;
        }
    }
    if (!level) {
        why = "level not known (" + levelType + " " + std::to_string(getLong(h, "level")) +
              "): the grid file keeps isobaric levels, the surface, mean sea level and 1 to 99 m above ground";
        return passedOver;
    }
    const auto model = modelName(getLong(h, "centre"), getLong(h, "generatingProcessIdentifier"));
    if (!model) {
        why = "model not known (centre " + std::to_string(getLong(h, "centre")) + ", process " +
              std::to_string(getLong(h, "generatingProcessIdentifier")) + ")";
        return passedOver;
    }
    // The grid file keeps a run at its whole hour: minutes would make every
    // valid time that far off.
    const long date = getLong(h, "dataDate"), time = getLong(h, "dataTime");
    if (time % 100 != 0) {
        char b[64];
        std::snprintf(b, sizeof b, "%02ld:%02ld", time / 100, time % 100);
        why = std::string("run time ") + b + " is not a whole hour (the grid file keeps runs at whole hours)";
        return passedOver;
    }
    std::string range;
    long beginMinutes = 0;
    const auto hour = forecastHour(h, codes, range, beginMinutes, why);
    if (!hour) return passedOver;
    if (!productTaken(h, codes, *p, range, why)) return passedOver;
    // An accumulation is stored by its period: the total from the run's
    // start, or the amount of the hours it covers.
    std::string word = p->word;
    if (p->statistic == kAccumulation) {
        const auto byPeriod = accumulationWord(beginMinutes, long(*hour) * 60);
        if (!byPeriod) {
            why = "accumulation over forecast " + range +
                  ", a period the grid file has no word for (TPCP from the run's start; TPC6, TPC3, TPC2 and "
                  "TPC1 for six, three, two and one hours)";
            return passedOver;
        }
        word = *byPeriod;
    }
    // The work of one field stays bounded, whatever its sections claim.
    const long points = getLong(h, "numberOfDataPoints", 0), stored = getLong(h, "numberOfValues", 0);
    if (points > kMostPoints || stored > kMostPoints) {
        why = "a grid of " + std::to_string(std::max(points, stored)) +
              " points, more than the converters decode (" + std::to_string(kMostPoints) + ")";
        return passedOver;
    }
    // The grid file has no code for a missing point: a field with missing
    // points (a bitmap, or missing values in the packing) is passed over
    // rather than have the decoder's stand-in value become data.
    const long missing = getLong(h, "numberOfMissing", 0);
    if (missing > 0) {
        why = std::to_string(missing) + " of " + std::to_string(points) + " points missing (" +
              std::to_string(points - missing) +
              " values present), and the grid file has no missing-value code";
        return passedOver;
    }
    d.param = word;
    d.level = *level;
    d.model = *model;
    d.year = int(date / 10000);
    d.month = int(date / 100 % 100);
    d.day = int(date % 100);
    d.hour = int(time / 100);
    d.forecastHour = *hour;
    // Values that ecCodes cannot decode (a packing it does not know, a
    // damaged code stream): the message is damaged.
    size_t n = 0;
    int error = codes_get_size(h, "values", &n);
    std::vector<double> values(error == 0 ? n : 0);
    if (error == 0 && n > 0) error = codes_get_double_array(h, "values", values.data(), &n);
    if (error != 0 || n == 0) {
        why =
            "ecCodes cannot decode its values" +
            (error != 0 ? std::string(" (") + codes_get_error_message(error) + ")" : std::string(" (none)"));
        return Verdict::Undecodable;
    }
    values.resize(n);
    d.values.resize(values.size());
    for (size_t k = 0; k < values.size(); ++k) d.values[k] = float(values[k] * p->factor);
    return valuesKept(d.values, why) ? Verdict::Taken : passedOver;
}

}  // namespace kest::grib2qav
