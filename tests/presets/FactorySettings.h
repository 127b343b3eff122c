/*
 * Holds, for each factory preset in menu order, the settings that differ from the defaults as one
 * comma-separated list of id and value pairs, and turns such a list into a map from id to plain
 * value. FactoryPresetTest pairs row n with menu id firstFactoryId + n, so the rows must keep menu
 * order, and it first checks the row count against numFactoryPresets. A parameter a row leaves out
 * is expected at its default, so a row must list every setting its preset changes, or the test
 * fails for it.
 */
#pragma once

// What each factory preset gives, as a user reads it off the controls: for every row of the
// factory banks, in menu order, the settings that differ from the defaults (plain values,
// switches 1 on and 0 off, choices by index, rounded to four decimals). Written down from the
// presets' description, not from the stored texts.

#include <juce_core/juce_core.h>

#include <map>
#include <utility>
#include <vector>

namespace morva::test::factory
{
/** Each factory preset's settings that differ from the defaults, rounded to four decimals. */
inline const std::vector<std::pair<const char*, const char*>> settings {
    { "[Anime]_Vo_Lead", "st_focus 68, eq_freq 82.6, eq_q 0.67, eq_air_freq 2072, eq_air_gain 2, depth 65.8, gain_h 1.9, gain_m 3.1, thresh_m -17, thresh_h -15.5, lim_mode 3" },
    { "[Ballad]_MASTER", "st_width 80.5, st_mode 5, eq_lc_on 0, eq_air_freq 2018, eq_air_gain 0.2, depth 29.3, gain_m 0.4, thresh_h -29.5, lim_mode 2" },
    { "[Ballad]_Pf_hibana", "st_focus -8.8, eq_freq 76.3, eq_q 0.85, eq_air_freq 2244, eq_air_gain 0.5, eq_air_q 2.16, depth 41.4, gain_h 0.3, gain_m 0.8, thresh_l -6.6, thresh_m -19.2, thresh_h -17.7" },
    { "[EDM]_AGt", "eq_freq 75.3, eq_air_freq 1000, eq_air_gain 1.3, depth 58.4, gp_on 1, gp_freq 169.0804, gp_gain -2, gp_q 2.6707, gain_h 1.1, gain_m 0.7, thresh_m -8.5, thresh_h -16.2, even_pwr 69.6, ride_peak 84.8, lim_gain 12.2" },
    { "[EDM]_Ba", "st_on 0, st_width -100, eq_freq 31.4, eq_q 1.5, comp_on 0" },
    { "[EDM]_MASTER", "trim_on 0, st_width 80.5, st_mode 5, eq_on 0, eq_lc_on 0, eq_air_freq 1589, eq_air_gain 0.2, depth 55.2, gain_m 0.4, thresh_m -21.4, lim_mode 1" },
    { "[EDM]_Syn_Lead", "st_on 0, st_width 8.5, st_mode 3, eq_freq 84.9, eq_air_freq 1013, eq_air_gain 3.4, comp_on 0, depth 66.1, gain_m 4.3, thresh_m -14.5, thresh_h -25.6" },
    { "[FX]_Filter_Open", "eq_air_freq 60, eq_air_gain -8, eq_air_slope 0.9, gp_on 1, gp_freq 45, gp_gain 4, gp_q 1.4" },
    { "[FX]_LoFi", "st_width 12, st_mode 5, eq_freq 165, eq_q 0.9, eq_air_freq 3800, eq_air_gain -10.5, eq_air_q 1.7, depth 74, gain_h -7, gain_m 3, gain_l -2.5, lim_mode 1" },
    { "[IDOL]_Brass", "eq_freq 80.5, eq_air_freq 1815, eq_air_gain 2.3, depth 59, gp_on 1, gp_freq 565.0486, gp_gain -0.9, gain_m 2.2, gain_l -0.5, thresh_m -18.1, ride_mode 1, ride_auto 1, xover_lo 90.9" },
    { "[KAYOU]_Dr_KIK", "st_width -100, eq_on 0, eq_freq 77.7, depth 46.7, gain_h -4, gain_m 1.5, gain_l 3, thresh_l -20.7, thresh_m -15.9, thresh_h -23.3, lim_mode 1, xover_lo 138.9" },
    { "[KAYOU]_Dr_SD", "st_on 0, st_width -100, eq_freq 77.7, depth 46.7, gain_h -4.1, gain_m 1.5, gain_l 3, thresh_l -20.7, thresh_m -15.9, thresh_h -23.3, lim_mode 1, xover_lo 138.9" },
    { "[KAYOU]_Dr_TOP", "st_on 0, eq_freq 268.9, depth 48.3, gain_h 1.4, gain_m 1.1, thresh_m -15.9, thresh_h -23.3, lim_mode 1" },
    { "[KAYOU]_MASTER", "st_width 8.5, st_focus 68, depth 44.7" },
    { "[POPS]_AGt", "eq_freq 84.5, depth 73.3, gain_h 3.4, gain_m 6.6, gain_l 1.6" },
    { "[POPS]_Ba", "eq_freq 28, depth 76.4, gain_h 1, gain_m 2, gain_l 3.5" },
    { "[POPS]_Dr_RIDE", "st_on 0, st_width -100, eq_freq 115.1, eq_air_freq 5037, eq_air_gain -15, comp_on 0" },
    { "[POPS]_EGt", "eq_freq 70, depth 72.2, gain_h 2.5, gain_m 3, gain_l 0.5" },
    { "[POPS]_MASTER", "st_width 80.5, st_mode 5, eq_lc_on 0, eq_air_freq 1589, eq_air_gain 0.2, depth 40.2" },
    { "[POPS]_Pf", "eq_freq 40, depth 64.4, gain_h 2.5, gain_m 1, gain_l 1.5" },
    { "[POPS]_Str", "st_width 100, st_focus -30, st_mode 4, eq_on 0, eq_freq 64.2, eq_q 0.71, eq_air_freq 2018, eq_air_q 0.7, depth 46.6, gain_h 0.7, gain_m 1.4, gain_l -0.9, thresh_l -22.1, thresh_m -21.4, thresh_h -28.7" },
    { "[POPS]_Syn_Chord", "st_width 100, st_focus 100, eq_freq 74.3, eq_air_gain 0.5, depth 19.5, thresh_l 0, thresh_m -15.5, thresh_h -22.5, lim_mode 1, xover_lo 57.1" },
    { "[POPS]_Syn_Pluck", "st_width 10, st_focus 68, st_mode 3, eq_freq 50, depth 81.4, gain_h 6, gain_m 2, gain_l 3" },
    { "[POPS]_Vo_Cho", "st_width 20, st_focus 68, st_mode 2, eq_freq 100, depth 76.4, gain_h 5, gain_m 2, gain_l -2" },
    { "[POPS]_Vo_Harm", "st_on 0, st_width 6.6, eq_freq 102.2, eq_air_freq 2429, eq_air_gain 2, depth 74.9, gain_h 2.3, thresh_h -24.9" },
    { "[POPS]_Vo_Lead", "st_width 6.6, st_focus 68, eq_freq 123, eq_air_freq 1965, eq_air_gain 4.5, depth 65.7, gain_h 1.6, gain_m -0.1, thresh_h -27.6" },
    { "[POPS]_Vo_Lead2", "st_focus 68, eq_freq 154.1, eq_air_gain 0.5, depth 44.3, gp_on 1, gp_freq 261.8861, gp_gain -2.7, gp_q 3.2526, gain_h -2.6, gain_l -8.9, thresh_m -22.2, thresh_h -19.9, lim_mode 3, declip_on 1, denoise_on 1, even 88.6, ride_mode 3" },
    { "[ROCK]_Vo_Lead", "st_width 6.6, st_focus 68, eq_freq 87.1, eq_air_freq 2018, eq_air_gain 0.2, depth 68.7, gain_h -2.4, gain_m 0.6, thresh_m -21, thresh_h -27.7, lim_mode 3, xover_hi 5473" },
    { "[Speech]_MASTER", "trim_on 0, st_width 37, st_mode 5, eq_on 0, comp_on 0, ride_mode 1" },
    { "[TRAP]_MASTER", "st_width 80.5, st_mode 5, eq_air_freq 3043, eq_air_gain 2, depth 42, gp_on 1, gp_freq 49.9278, gp_gain 2, gain_m 0.3, thresh_h -28.6, lim_mode 1" },
};

/** "id value, id value, ..." as plain values by id. */
inline std::map<juce::String, float> parseSettings (const char* list)
{
    // Keyed by id; the test only looks values up with find, so the map's order does not matter to
    // it.
    std::map<juce::String, float> values;
    // Splits the list at commas, then each trimmed item at spaces: the first word is the id and
    // the second its value. "eq_freq 82.6, eq_q 0.67" gives eq_freq 82.6 and eq_q 0.67.
    for (const auto& item : juce::StringArray::fromTokens (list, ",", ""))
    {
        const auto words = juce::StringArray::fromTokens (item.trim(), " ", "");
        // A repeated id keeps the value given last, and words past the second are ignored. An item
        // with no value reads as 0, since StringArray's operator[] gives an empty string past the
        // end. getFloatValue reads "-17" as -17.
        values[words[0]] = words[1].getFloatValue();
    }
    return values;
}
} // namespace morva::test::factory
