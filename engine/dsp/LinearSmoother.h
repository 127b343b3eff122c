#pragma once

#include <functional>

namespace morva::dsp
{

/** A linear ramp towards a target over a fixed number of whole samples, in single precision,
    behaving like the framework's linear smoothed value: a new target restarts the ramp from the
    current value, and a target equal to the current target is ignored. */
class LinearSmoother
{
public:
    /** Ramp length in seconds; the sample count drops fractions. */
    void reset (double sampleRate, double rampSeconds) noexcept
    {
        stepsToTarget = (int) (rampSeconds * sampleRate);
        setCurrentAndTarget (target);
    }

    void setCurrentAndTarget (float v) noexcept
    {
        current = target = v;
        countdown = 0;
    }

    void setTarget (float v) noexcept
    {
        if (std::equal_to<float>() (v, target))
            return;

        if (stepsToTarget <= 0)
        {
            setCurrentAndTarget (v);
            return;
        }

        target = v;
        countdown = stepsToTarget;
        step = (target - current) / (float) countdown;
    }

    float next() noexcept
    {
        if (countdown <= 0)
            return target;

        --countdown;
        current = countdown > 0 ? current + step : target;
        return current;
    }

    float getCurrent() const noexcept { return current; }
    float getTarget() const noexcept { return target; }
    bool isSmoothing() const noexcept { return countdown > 0; }

private:
    float current = 0.0f, target = 0.0f, step = 0.0f;
    int countdown = 0, stepsToTarget = 0;
};

} // namespace morva::dsp
