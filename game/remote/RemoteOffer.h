#pragma once

/*  The offer to play on the phone, made on the results of the tenth stage: a dialog with two
    buttons that opens and closes with a short two-step flash. Plain C++ on game time: the
    overlay says each frame whether the offer may open and acts on what the tick returns.
*/

namespace morva::game
{

class RemoteOffer
{
public:
    enum class State { hidden = 0, opening = 1, shown = 2, closing = 3 };
    enum class Outcome
    {
        none,
        opened,      ///< drop every hold and play the rise cue
        startRemote, ///< "play on the phone" was chosen: start the remote (unless its panel shows)
        declined     ///< "no": the offer never returns while the game lives
    };
    enum Choice { noChoice = -1, yesChoice = 0, noThanksChoice = 1 };

    /** The tap zone of the two buttons, in logical screen coordinates. */
    static constexpr float buttonTop = 250.0f, buttonBottom = 296.0f, buttonLeft = 16.0f, buttonRight = 304.0f,
                           buttonSplit = 160.0f;
    static constexpr float flashSeconds = 1.0f / 15.0f;

    /** One frame. mayOpen: the results of stage 10 are ready for a tap in window mode, and no
        time attack, lesson, map replay, scene, pause menu, QR panel or suspension stands in the
        way. The offer opens at most once per visit of the results (phaseChanged) and never
        after a no. */
    Outcome tick (float dt, bool mayOpen);

    /** A tap while the dialog is up; true when it hit a button (the click cue plays). */
    bool tap (float x, float y);

    /** Every phase change: the next visit of the results may offer again. */
    void phaseChanged() noexcept { shownThisPhase = false; }
    /** Closed without an answer (back to the title). */
    void dismiss() noexcept;

    bool isUp() const noexcept { return state != State::hidden; }
    State getState() const noexcept { return state; }
    float getClock() const noexcept { return clock; }
    int getHighlight() const noexcept { return highlight; }
    int getChoice() const noexcept { return choice; }
    bool wasDeclined() const noexcept { return declined; }

private:
    State state = State::hidden;
    float clock = 0.0f;
    int highlight = 0, choice = noChoice;
    bool shownThisPhase = false, declined = false;
};

} // namespace morva::game
