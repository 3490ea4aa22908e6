// SPDX-License-Identifier: MIT
// Goes through the installer's pages as a person would, with the messages that its buttons and
// the folder dialog send: Next on the welcome page; on the folder page "Procurar...", a folder
// picked in the folder dialog and OK, then Install; on the finish page the boxes named ticked and
// the others not, then Finish. What it did, or where it stopped, goes to REPORT: started by
// explorer on a desktop of its own, it is given a console of its own there, which nothing reads.
// Ends with the installer's exit status, which it writes there too. What is drawn is not seen.
// Usage: installer_pages.exe REPORT INSTALLER FOLDER [BOX...], each box named by its text.
#include <shlobj.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The outer window's Next, Install and Finish button, and the folder page's controls, as NSIS
// numbers them.
constexpr int next_button = IDOK;
constexpr int folder_field = 1019;
constexpr int browse_button = 1001;

// Until the report is open.
FILE *report = stderr;

[[noreturn]] void fail(const char *what) {
    std::fprintf(report, "installer_pages: %s\n", what);
    std::exit(100);
}

void say(const std::wstring &line) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, utf8.data(), size, nullptr, nullptr);
    std::fprintf(report, "%s\n", utf8.c_str());
    std::fflush(report);
}

void wait_for(const std::function<bool()> &done, const char *what) {
    const auto give_up = std::chrono::steady_clock::now() + 60s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) fail(what);
        std::this_thread::sleep_for(50ms);
    }
}

std::wstring class_of(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Asked of the window itself: GetWindowText reads only the caption of another process's window.
std::wstring text_of(HWND window) {
    wchar_t text[512] = {};
    SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return text;
}

// A visible dialog of the process, other than `other`.
HWND dialog_of(DWORD process, HWND other = nullptr) {
    struct Search {
        DWORD process;
        HWND other;
        HWND found;
    } search{process, other, nullptr};
    EnumWindows(
        [](HWND window, LPARAM search_address) -> BOOL {
            auto &search = *reinterpret_cast<Search *>(search_address);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != search.process || window == search.other || !IsWindowVisible(window) ||
                class_of(window) != L"#32770")
                return TRUE;
            search.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The page shown inside the installer's window.
HWND page_of(HWND installer) {
    for (HWND child = nullptr; (child = FindWindowExW(installer, child, L"#32770", nullptr));)
        if (IsWindowVisible(child)) return child;
    return nullptr;
}

HWND page_with(HWND installer, int control) {
    HWND page = page_of(installer);
    return page && GetDlgItem(page, control) ? page : nullptr;
}

// Posted, since a click may open a dialog of its own that a sent message would wait on.
void click(HWND dialog, int button) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

// The folder dialog takes the folder to select by its address in the installer's memory.
void pick_folder(HANDLE installer_process, HWND folder_dialog, const std::wstring &folder) {
    const size_t bytes = (folder.size() + 1) * sizeof(wchar_t);
    void *copy = VirtualAllocEx(installer_process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
    if (!copy || !WriteProcessMemory(installer_process, copy, folder.c_str(), bytes, nullptr))
        fail("could not hand the folder to the folder dialog");
    SendMessageW(folder_dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(copy));
    wait_for([&] { return IsWindowEnabled(GetDlgItem(folder_dialog, IDOK)) != FALSE; },
             "the folder dialog did not take the folder");
    click(folder_dialog, IDOK);
}

std::wstring without_accelerator(std::wstring text) {
    for (size_t at; (at = text.find(L'&')) != std::wstring::npos;) text.erase(at, 1);
    return text;
}

std::vector<HWND> boxes_on(HWND page) {
    std::vector<HWND> boxes;
    for (HWND child = nullptr; (child = FindWindowExW(page, child, L"Button", nullptr));)
        if (IsWindowVisible(child) &&
            (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX)
            boxes.push_back(child);
    return boxes;
}

void tick_only(HWND page, const std::vector<std::wstring> &named) {
    for (HWND box : boxes_on(page)) {
        bool ticked = false;
        for (const auto &text : named) ticked = ticked || without_accelerator(text_of(box)) == text;
        SendMessageW(box, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

}  // namespace

int wmain(int argc, wchar_t **argv) {
    if (argc < 4) fail("usage: installer_pages.exe REPORT INSTALLER FOLDER [BOX...]");
    // Lines as the shell that reads them ends them.
    FILE *opened = _wfopen(argv[1], L"wb");
    if (!opened) fail("could not open the report");
    report = opened;
    const std::vector<std::wstring> boxes(argv + 4, argv + argc);

    std::wstring command_line = L"\"" + std::wstring(argv[2]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
        fail("could not start the installer");

    HWND installer = nullptr;
    wait_for([&] { return (installer = dialog_of(started.dwProcessId)) != nullptr; },
             "no installer window");
    wait_for([&] { return page_of(installer) != nullptr; }, "no welcome page");
    click(installer, next_button);

    HWND folder_page = nullptr;
    wait_for([&] { return (folder_page = page_with(installer, browse_button)) != nullptr; },
             "no folder page");
    click(folder_page, browse_button);
    HWND folder_dialog = nullptr;
    wait_for([&] { return (folder_dialog = dialog_of(started.dwProcessId, installer)) != nullptr; },
             "no folder dialog");
    pick_folder(started.hProcess, folder_dialog, argv[3]);
    wait_for([&] { return !IsWindow(folder_dialog); }, "the folder dialog stayed open");
    // Answered once the installer is back in its message loop, its "Procurar..." done.
    SendMessageW(folder_page, WM_NULL, 0, 0);
    say(L"the folder page's folder after Procurar...: " +
        text_of(GetDlgItem(folder_page, folder_field)));
    click(installer, next_button);

    // The finish page is the one with boxes to tick.
    HWND finish_page = nullptr;
    wait_for(
        [&] {
            finish_page = page_of(installer);
            return finish_page && !boxes_on(finish_page).empty();
        },
        "no finish page");
    tick_only(finish_page, boxes);
    click(installer, next_button);

    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(started.hProcess, &status);
    say(L"the installer's exit status: " + std::to_wstring(status));
    return static_cast<int>(status);
}
