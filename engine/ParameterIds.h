#pragma once

#include <array>
#include <string_view>

namespace morva
{

/** The fifty-five parameter ids in host order. Automation and saved projects refer to the
    parameters by these ids and by this index, so the order is part of the plug-in's interface. */
inline constexpr std::array<std::string_view, 55> parameterIds {
    "trim_on",    "trim_gain",   "st_on",       "st_width",    "st_focus",  "st_mode",
    "eq_on",      "eq_freq",     "eq_q",        "eq_lc_on",    "eq_air_on", "eq_air_freq",
    "eq_air_gain", "eq_air_q",   "eq_air_slope", "comp_on",    "depth",     "ul_auto",
    "gp_on",      "gp_freq",     "gp_gain",     "gp_q",        "gp_mute",   "gain_h",
    "gain_m",     "gain_l",      "thresh_l",    "thresh_m",    "thresh_h",  "lim_on",
    "lim_mode",   "trim_mode",   "eq_auto",     "declip_on",   "denoise_on", "even",
    "even_auto",  "even_on",     "even_pwr",    "ride_max",    "ride_mode", "ride_auto",
    "ride_peak",  "breath_cut",  "breath_dip",  "ride_flat",   "xover_lo",  "xover_hi",
    "lim_ceil",   "mute_l",      "mute_m",      "mute_h",      "lim_gain",  "lim_tp",
    "out_gain",
};

/** The parameters that carry the parameter-id version hint; all of them share it. */
inline constexpr int parameterVersionHint = 1;

} // namespace morva
