// Parcel energy integrals: CAPE, CIN and the maximum parcel level.
#include "thermo/parcel_energy.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/physical_constants.h"
#include "thermo/adiabats.h"
#include "thermo/poisson.h"
#include "thermo/profile_utilities.h"
#include "thermo/pseudo_adiabat.h"
#include "thermo/saturated_adiabat.h"
#include "thermo/thermo_constants.h"
#include "thermo/thermo_functions.h"

namespace kest {
using namespace thermo;

namespace {
constexpr int kRefineRoom = 128;  // room for the levels INTPOS inserts

// The layer i (1-based) of the profile with P(i) >= pp > P(i+1); 0 when none.
int bracketingLayer(const float* p, int n, float pp) {
    for (int i = 1; i <= n - 1; ++i)
        if (p[i - 1] >= pp && pp > p[i]) return i;
    return 0;
}

// A work profile of heights, pressures and temperatures.
struct WorkProfile {
    std::vector<float> z, p, t;
    int n = 0;
    explicit WorkProfile(int capacity) : z(size_t(capacity)), p(size_t(capacity)), t(size_t(capacity)) {}
    int capacity() const { return int(z.size()); }
    void add(float pp, float zz, float tt) {
        p[size_t(n)] = pp;
        z[size_t(n)] = zz;
        t[size_t(n)] = tt;
        ++n;
    }
    // Inserts levels down to the step in height: the pressures of the new
    // levels are interpolated in ln p (height goes with ln p, not p: a
    // pressure linear in height puts the parcel too low, too warm).
    void refine(float step) {
        for (int k = 0; k < n; ++k) p[size_t(k)] = p[size_t(k)] > 0.0f ? std::log(p[size_t(k)]) : -1.0e30f;
        INTPOS(step, z.data(), p.data(), t.data(), n, capacity());
        for (int k = 0; k < n; ++k) p[size_t(k)] = p[size_t(k)] > -1.0e29f ? std::exp(p[size_t(k)]) : 0.0f;
    }
};
// Linear interpolation in ln p of y at pp between levels i and i + 1 (0-based).
float lnpAt(const float* p, const float* y, int i, float pp) {
    const double l0 = std::log(double(p[i])), l1 = std::log(double(p[i + 1]));
    if (!(l0 > l1)) return y[i];
    return float(y[i] + (std::log(double(pp)) - l0) * (double(y[i + 1]) - y[i]) / (l1 - l0));
}
// The positive part of the integral over a layer of depth dz of a buoyancy
// going linearly from b0 to b1: where the sign changes inside the layer only
// the part beyond the crossing counts.
double positivePart(double b0, double b1, double dz) {
    if (b0 >= 0.0 && b1 >= 0.0) return 0.5 * (b0 + b1) * dz;
    if (b0 > 0.0) return 0.5 * b0 * b0 / (b0 - b1) * dz;
    if (b1 > 0.0) return 0.5 * b1 * b1 / (b1 - b0) * dz;
    return 0.0;
}

// The buoyancy (theta_parcel - theta_env)/theta_env of one point (deg C in).
double buoyancy(double thP, double thE) { return (thP - thE) / (thE + kC2K15); }
}  // namespace

float virtualOfMixingRatio(float t, double w) {
    if (!(w >= 0.0)) return t;
    const double tk = double(t) + kC2K15;
    return float(tk * (1.0 + 1.6077946 * w) / (1.0 + w) - kC2K15);
}

float virtualOfSaturated(float t, float p) { return float(double(TVRK(t, t, p)) - kC2K15); }

void INTPOS(float step, float* a, float* b, float* c, int& n, int capacity) {
    if (!(step > 0.0f) || !std::isfinite(step) || n < 2 || capacity <= n) return;
    // A layer deeper than the step is halved, and its lower half looked at
    // again before its upper half, until no part is too deep: the points come
    // out in order, so they are written once into a copy instead of moving
    // the rest of the profile up for every insertion. The halves still to
    // look at wait on a stack, the nearest on top. When the capacity is
    // reached, the rest goes out as it is.
    const size_t room = size_t(capacity);
    const std::unique_ptr<float[]> work(new float[6 * room]);  // every value is written before it is read
    float* oa = work.get();
    float* ob = oa + room;
    float* oc = ob + room;
    float* sa = oc + room;
    float* sb = sa + room;
    float* sc = sb + room;
    int m = 0, total = n;
    auto put = [&](float x, float y, float w) {
        oa[m] = x;
        ob[m] = y;
        oc[m] = w;
        ++m;
    };
    put(a[0], b[0], c[0]);
    int j = 1;
    bool full = false;
    for (; j < n && !full; ++j) {
        int top = 0;
        sa[0] = a[j];
        sb[0] = b[j];
        sc[0] = c[j];
        top = 1;
        while (top > 0) {
            const float lo = oa[m - 1], hi = sa[top - 1];
            if (!(hi - lo > step)) {
                --top;
                put(sa[top], sb[top], sc[top]);
                continue;
            }
            if (total >= capacity) {
                while (top > 0) {
                    --top;
                    put(sa[top], sb[top], sc[top]);
                }
                full = true;
                break;
            }
            const float mid = 0.5f * (lo + hi);
            sa[top] = mid;
            sb[top] = INTERP(ob[m - 1], sb[top - 1], lo, mid, hi);
            sc[top] = INTERP(oc[m - 1], sc[top - 1], lo, mid, hi);
            ++top;
            ++total;
        }
    }
    for (; j < n; ++j) put(a[j], b[j], c[j]);
    std::copy_n(oa, m, a);
    std::copy_n(ob, m, b);
    std::copy_n(oc, m, c);
    n = m;
}

float POSAREA(float lfcP, float elP, float lfcT, float elT, float lfcZ, float elZ, float os,
              const float* segP, const float* segZ, const float* segT, int count, const VirtualParcel* vp) {
    WorkProfile w(count + 2 + kRefineRoom);
    w.add(lfcP, lfcZ, lfcT);
    if (count >= 1) {
        // The top: the segment's last point, or the EL when its pressure is 9999 or more.
        float topP = segP[count - 1], topZ = segZ[count - 1], topT = segT[count - 1];
        if (elP >= 9999.0f) {
            topP = elP;
            topZ = elZ;
            topT = elT;
        }
        int s = 0;
        while (s < count && !(segP[s] < lfcP)) ++s;
        for (int j = s; j < count - 1; ++j) {
            if (segP[j] < topP) break;
            w.add(segP[j], segZ[j], segT[j]);
        }
        w.add(topP, topZ, topT);
        w.refine((topZ - lfcZ) * 0.04f);
    }
    double sum = 0.0;
    thermo::SaturatedAdiabat parcel(os);
    thermo::PseudoAdiabat pseudo(vp ? vp->lclP : 0.0f, vp ? vp->lclT : 0.0f);
    auto parcelAt = [&](float pp) {
        return vp ? virtualOfSaturated(pseudo.temperatureAt(pp), pp) : parcel.temperatureAt(pp);
    };
    const PoissonAt bottom(w.p[0]);
    double thP0 = bottom.theta(parcelAt(w.p[0])), thE0 = bottom.theta(w.t[0]);
    for (int k = 1; k < w.n; ++k) {
        const PoissonAt level(w.p[size_t(k)]);
        const double thP1 = level.theta(parcelAt(w.p[size_t(k)]));
        const double thE1 = level.theta(w.t[size_t(k)]);
        const double mp = 0.5 * (thP0 + thP1), me = 0.5 * (thE0 + thE1);
        const double dz = double(w.z[size_t(k)]) - w.z[size_t(k - 1)];
        if (vp)  // the layers where the parcel crosses the environment count in part
            sum += positivePart(buoyancy(thP0, thE0), buoyancy(thP1, thE1), dz);
        else if (mp > me)
            sum += (mp - me) / (me + kC2K15) * dz;
        thP0 = thP1;
        thE0 = thE1;
    }
    const double cape = float(core::kBuoyancyGravity) * sum;
    return cape < 1.0 ? -1.0f : float(cape);
}

float NEGAREA(float lclP, float lclZ, float lfcP, float lfcZ, float lfcT, float parcelTheta, float os,
              const float* segP, const float* segZ, const float* segT, int count, const VirtualParcel* vp) {
    (void)lclZ;
    WorkProfile w(count + 2 + kRefineRoom);
    bool reachedLfc = false;
    for (int j = 0; j < count; ++j) {
        if (segP[j] > lfcP) {
            w.add(segP[j], segZ[j], segT[j]);
        } else {
            w.add(lfcP, lfcZ, lfcT);
            reachedLfc = true;
            break;
        }
    }
    if (!reachedLfc) w.add(lfcP, lfcZ, lfcT);
    w.refine((lfcZ - w.z[0]) * 0.04f);
    // The LCL point of this call's profile (never one of an earlier call).
    int m = 0;
    for (int k = 1; k <= w.n; ++k) {
        if (std::fabs(w.p[size_t(k - 1)] - lclP) <= 0.1f) {
            m = k;
            break;
        }
    }
    if (m == 0) return 1.0f;
    std::vector<double> thE(size_t(w.n) + 1);
    for (int k = 1; k <= w.n; ++k) thE[size_t(k)] = O(w.t[size_t(k - 1)], w.p[size_t(k - 1)]);
    // Dry part: the parcel keeps its potential temperature (and its mixing
    // ratio) up to the LCL.
    const double dryTheta = vp ? virtualOfMixingRatio(parcelTheta, vp->w) : parcelTheta;
    double sum1 = 0.0;
    for (int k = 2; k <= m; ++k) {
        const double me = 0.5 * (thE[size_t(k - 1)] + thE[size_t(k)]);
        const double dz = double(w.z[size_t(k - 1)]) - w.z[size_t(k - 2)];
        if (vp)
            sum1 -= positivePart(-buoyancy(dryTheta, thE[size_t(k - 1)]), -buoyancy(dryTheta, thE[size_t(k)]),
                                 dz);
        else if (dryTheta < me)
            sum1 += (dryTheta - me) / (me + kC2K15) * dz;
    }
    // Moist part: the parcel follows its saturated adiabat above the LCL.
    double sum2 = 0.0;
    thermo::SaturatedAdiabat parcel(os);
    thermo::PseudoAdiabat pseudo(vp ? vp->lclP : 0.0f, vp ? vp->lclT : 0.0f);
    double thPprev = O(TDA(parcelTheta, w.p[size_t(m - 1)]), w.p[size_t(m - 1)]);
    if (vp) thPprev = virtualOfMixingRatio(float(thPprev), vp->w);
    for (int k = m + 1; k <= w.n; ++k) {
        const float pk = w.p[size_t(k - 1)];
        const double thP =
            O(vp ? virtualOfSaturated(pseudo.temperatureAt(pk), pk) : parcel.temperatureAt(pk), pk);
        const double mp = 0.5 * (thPprev + thP), me = 0.5 * (thE[size_t(k - 1)] + thE[size_t(k)]);
        const double dz = double(w.z[size_t(k - 1)]) - w.z[size_t(k - 2)];
        if (vp)
            sum2 -= positivePart(-buoyancy(thPprev, thE[size_t(k - 1)]), -buoyancy(thP, thE[size_t(k)]), dz);
        else if (mp < me)
            sum2 += (mp - me) / (me + kC2K15) * dz;
        thPprev = thP;
    }
    const double cin = float(core::kBuoyancyGravity) * (sum1 + sum2);
    // However strong, the inhibition is given as it is: a cap beyond
    // -500 J/kg shown as a moderate one would mislead.
    if (cin > -1.0) return -1.0f;
    return float(cin);
}

void ENERGY(float parcelP, float parcelT, float parcelZ, float lclP, float lclT, float lclZ, float lfcP,
            float elP, float& lfcT, float elT, float lfcZ, float elZ, const float* p, const float* t,
            const float* z, int n, float& cape, float& cin, float& maxParcelLevel, const VirtualParcel* vp,
            float envAtParcelT) {
    if (lfcT > 200.0f) lfcT = float(lfcT - kC2K16);
    if (lfcP <= 0.0f) {
        cape = -1.0f;
        cin = 1.0f;
        return;
    }
    // The saturated adiabat above the LFC.
    const float os = vp ? OS(float(double(vp->lclT) + kC2K16), vp->lclP) : OS(lfcT, lfcP);
    // Upper segment: the LFC, then every level above it.
    const int iLfc = bracketingLayer(p, n, lfcP);
    if (iLfc == 0) {
        cape = -1.0f;  // no layer of this sounding holds the LFC
    } else {
        std::vector<float> sp, sz, st;
        sp.reserve(size_t(n + 1));
        sz.reserve(size_t(n + 1));
        st.reserve(size_t(n + 1));
        sp.push_back(lfcP);
        sz.push_back(lfcZ);
        st.push_back(lfcT);
        for (int k = iLfc + 1; k <= n; ++k) {
            sp.push_back(p[k - 1]);
            sz.push_back(z[k - 1]);
            st.push_back(t[k - 1]);
        }
        cape =
            POSAREA(lfcP, elP, lfcT, elT, lfcZ, elZ, os, sp.data(), sz.data(), st.data(), int(sp.size()), vp);
    }
    // Lower segment: the parcel, every level above it, and the LCL in its
    // place by pressure (also when it lies below the first level above the
    // parcel), with the environment's temperature and height there: the
    // parcel's own LCL temperature in the environment's place would lose the
    // negative area around the LCL.
    const float parcelTheta = O(parcelT, parcelP);
    const int iParcel = bracketingLayer(p, n, parcelP);
    if (iParcel == 0) {
        cin = 1.0f;  // no layer of this sounding holds the parcel
    } else if (std::fabs(parcelP - lfcP) > 2.0f) {
        std::vector<float> sp, sz, st;
        sp.reserve(size_t(n + 2));
        sz.reserve(size_t(n + 2));
        st.reserve(size_t(n + 2));
        sp.push_back(parcelP);
        sz.push_back(parcelZ);
        st.push_back(envAtParcelT != kNoValue ? envAtParcelT : parcelT);
        bool lclPlaced = false;
        for (int k = iParcel + 1; k <= n; ++k) {
            if (!lclPlaced && p[k - 1] < lclP) {
                sp.push_back(lclP);
                sz.push_back(k >= 2 ? lnpAt(p, z, k - 2, lclP) : lclZ);
                st.push_back(k >= 2 ? lnpAt(p, t, k - 2, lclP) : lclT);
                lclPlaced = true;
            }
            sp.push_back(p[k - 1]);
            sz.push_back(z[k - 1]);
            st.push_back(t[k - 1]);
        }
        if (!lclPlaced) {
            sp.push_back(lclP);
            sz.push_back(lclZ);
            st.push_back(lclT);
        }
        cin = NEGAREA(lclP, lclZ, lfcP, lfcZ, lfcT, parcelTheta, os, sp.data(), sz.data(), st.data(),
                      int(sp.size()), vp);
    } else {
        cin = 1.0f;  // the parcel starts within 2 hPa of its LFC
    }
    maxParcelLevel = elP > 0.0f ? EMPL(p, z, t, n, os, elP, elT, elZ, cape, vp) : kGridMissing;
}

}  // namespace kest
