#pragma once

#include "platform/ui.h"
#include "support/scriptedui.h"

#include <QGuiApplication>

#include <functional>
#include <utility>

namespace apptest {

// The test's answers, with `acao` run at the end of the `chamada`-th pass of
// a running command through its window messages (before each NFS-e file, or
// between the generation's rows), as a click on "Sair" would come, and
// `aCadaPassagem` at the end of every pass. `aoTerminar` runs when the
// command, done, shows its end box or its folder.
class UIComSair : public testsupport::ScriptedUI {
public:
    UIComSair(std::function<void()> acao, int chamada)
        : m_anterior(&platform::UI()), m_acao(std::move(acao)), m_chamada(chamada) {
        platform::SetUI(this);
        QGuiApplication::setQuitOnLastWindowClosed(false); // the test program goes on
    }
    ~UIComSair() override {
        QGuiApplication::setQuitOnLastWindowClosed(true);
        platform::SetUI(m_anterior);
    }
    void processEvents() override {
        ScriptedUI::processEvents();
        ++m_chamadas;
        if (m_chamadas == m_chamada && m_acao)
            m_acao();
        if (aCadaPassagem)
            aCadaPassagem(m_chamadas);
    }
    Answer messageBox(const QString& text, const QString& caption, Icon icon, Buttons buttons) override {
        if (aoTerminar)
            std::exchange(aoTerminar, {})();
        return ScriptedUI::messageBox(text, caption, icon, buttons);
    }
    void showMessage(const QString& text) override {
        if (aoTerminar)
            std::exchange(aoTerminar, {})();
        ScriptedUI::showMessage(text);
    }
    bool openFolder(const QString& folder) override {
        if (aoTerminar)
            std::exchange(aoTerminar, {})();
        return ScriptedUI::openFolder(folder);
    }

    std::function<void(int)> aCadaPassagem;
    std::function<void()> aoTerminar;

private:
    platform::UserInterface* m_anterior;
    std::function<void()> m_acao;
    int m_chamada;
    int m_chamadas = 0;
};

} // namespace apptest
