/*
 * Steps the phone offer through hidden, opening, shown and closing on game time. tick opens it
 * when allowed, runs the flash clock and settles the answer once the closing flash ends. tap picks
 * a button, but only while the dialog is shown.
 */
#include "RemoteOffer.h"

namespace morva::game
{

RemoteOffer::Outcome RemoteOffer::tick (float dt, bool mayOpen)
{
    if (state == State::hidden)
    {
        // Each opening sets shownThisPhase, so only phaseChanged lets the offer open again; no
        // method shown here clears declined.
        if (! mayOpen || shownThisPhase || declined)
            return Outcome::none;
        shownThisPhase = true;
        state = State::opening;
        clock = 0.0f;
        choice = noChoice;
        return Outcome::opened;
    }

    clock += dt;
    if (state == State::opening && clock >= flashSeconds)
        state = State::shown;

    if (state == State::closing && clock >= flashSeconds)
    {
        // The choice is read before the reset because the outcome depends on it; any answer other
        // than yes ends as declined.
        const int chosen = choice;
        state = State::hidden;
        clock = 0.0f;
        highlight = 0;
        choice = noChoice;
        if (chosen == yesChoice)
            return Outcome::startRemote;
        declined = true;
        return Outcome::declined;
    }
    return Outcome::none;
}

bool RemoteOffer::tap (float x, float y)
{
    // Taps during the opening or closing flash are refused, so one answer is taken per opening.
    if (state != State::shown || ! (y >= buttonTop && y <= buttonBottom && x >= buttonLeft && x <= buttonRight))
        return false;
    state = State::closing;
    clock = 0.0f;
    choice = highlight = x < buttonSplit ? yesChoice : noThanksChoice;
    return true;
}

void RemoteOffer::dismiss() noexcept
{
    state = State::hidden;
    clock = 0.0f;
    highlight = 0;
    choice = noChoice;
}

} // namespace morva::game
