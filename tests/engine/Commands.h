#pragma once
// The command language a test plays the page with, one command a line
// (RADIO_ENGINE_PLAY's lines, or `probe engine <words>`). Words are parted
// by spaces; "a quoted word" keeps its spaces. <i> is an instance's number.
//
//   answer <url|prefix*> complete | error <status> | hang
//       how navigations to that address are answered from now on (the
//       latest matching answer counts; default: complete). <status>: an
//       HTTP status or a failing result (decimal, or 0x...).
//   open <i> <url> [left=N] [top=N] [width=N] [height=N] [resizable=0|1]
//       the page in i calls window.open.
//   close <i>            window.close() of i's window (by its own page or
//                        by its opener's w.close(): the same event on i).
//   alert <i> [text]     the page in i shows an alert (a real modal box).
//   dismiss              the user's OK on the innermost alert.
//   navigate <i> <url> [post <form data>]
//                        the page's own navigation (with form data: POST).
//   reload <i>           location.reload().
//   title <i> <text>     the page's title changes (TitleChange).
//   move <i> [left=N] [top=N] [width=N] [height=N]
//                        moveTo / resizeTo: the WindowSet* events.
//   scripterror <i>      a script error in the page.
//   contextmenu <i> <kind>   a right-click on a place of that kind
//                        (CONTEXT_MENU_*: 0 default, 2 control, 4 text
//                        selection, ...).
//   external <i> <method> [args...]   window.external.method(args): "a
//                        string", an integer, null, true, false, or
//                        function:<name> (a function object of the page).
//   focus <i>            a click into the page: UI activation and the
//                        focus.
//   silentfails          put_Silent answers E_FAIL until the control is
//                        in-place active.
//   system xp | system current   NewWindow2 alone (before Windows XP
//                        SP2), or NewWindow3 (the default).
// A line that is empty or starts with # is nothing.

#include <string>

// Runs one line; `from` names where it came from ("play", "probe") for the
// record.
void RunCommand(const std::wstring& line, const char* from);
// Runs the lines of the file RADIO_ENGINE_PLAY names, if any.
void RunPlayFile();
