/*
 * Words the question whether to go on with a kept game, and gets the player's answer to it. Both
 * times are turned into local calendar dates, so that the wording follows the day and not the
 * hours gone by. Asking puts the text on a screen of its own and passes the keys that arrive
 * through one mapping, which gives yes, no or no answer, until one of them answers.
 */
#include "app/keeping/continue_question.h"

#include <array>

#include "console/key_queue.h"
#include "console/text_screen.h"

namespace vorn::app {

namespace {

constexpr std::array<const char*, 12> months = {"January",   "February", "March",    "April",
                                                "May",       "June",     "July",     "August",
                                                "September", "October",  "November", "December"};

// Holds for 0 to 99, which covers hours and minutes: 7 gives "07".
std::string two_digits(int n) {
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

// "today at 14:03", "yesterday at 09:30", "on 3 May at 21:15", "on 3 May 2025 at 21:15".
std::string when(std::time_t written, std::time_t now) {
    tm then{};
    tm today{};
    localtime_r(&written, &then);
    localtime_r(&now, &today);
    const std::string time = " at " + two_digits(then.tm_hour) + ":" + two_digits(then.tm_min);
    tm yesterday = today;
    // On the first of a month this gives day 0, which mktime turns into the last day of the month
    // before, working out tm_year and tm_yday again: 1 January becomes 31 December of the year
    // before. The -1 lets it find out whether summer time held on that day.
    yesterday.tm_mday -= 1;
    yesterday.tm_isdst = -1;
    mktime(&yesterday);
    const auto same_day = [&then](const tm& day) {
        return then.tm_year == day.tm_year && then.tm_yday == day.tm_yday;
    };
    if (same_day(today)) return "today" + time;
    if (same_day(yesterday)) return "yesterday" + time;
    std::string date = "on " + std::to_string(then.tm_mday) + " " +
                       months.at(static_cast<std::size_t>(then.tm_mon));
    if (then.tm_year != today.tm_year) date += " " + std::to_string(1900 + then.tm_year);
    return date + time;
}

}  // namespace

std::string continue_question(std::time_t written, std::time_t now, game::Place place) {
    return "You left a game " + when(written, now) + ", " + std::string(game::place_name(place)) +
           ". Continue? [Y/n] ";
}

std::optional<bool> continue_answer(std::uint8_t key) {
    switch (key) {
        case console::keys::enter:
        case 'y':
        case 'Y':
            return true;
        case 'n':
        case 'N':
            return false;
        default:
            return std::nullopt;
    }
}

console::TextScreen question_screen(std::string_view question) {
    console::TextScreen screen;
    // Centres the line: 60 characters start at column 41 - 30 = 11 and end at 70.
    screen.locate(12, static_cast<int>(41 - question.size() / 2));
    screen.print_text(question);
    return screen;
}

bool ask_on_screen(host::Host& host, std::string_view question) {
    const console::TextScreen screen = question_screen(question);
    console::KeyQueue keys;
    for (;;) {
        host.wait_for_key(host::Display{screen}, keys);
        // Keys that do not answer are dropped, and so are those queued behind the answer.
        while (const auto key = keys.pop())
            if (const auto answer = continue_answer(key->code)) return *answer;
    }
}

}  // namespace vorn::app
