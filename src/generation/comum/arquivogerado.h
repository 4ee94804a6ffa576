#pragma once

// The log of one generation run, from its start line to its end: the lines
// in between with their warnings counted, and the end of a run that wrote its
// file (the file's path, the message tab, the folder) or of one that stopped.

#include "platform/acompanhamento.h"

#include <QString>

namespace geracao {

// Whether a line's text is a warning: the run goes on and writes its file,
// but something in it needs the user ("Atenção! ...").
bool EhAviso(const QString& texto);

// "1 aviso", "3 avisos".
QString QuantosAvisos(int avisos);

// The log lines of one run of a generation named `processo` ("SPED PIS/COFINS
// geração arquivo"). Every line of the run goes through Registra, so that
// its end knows how many warnings the run logged, wherever they came from.
class TLogGeracao {
public:
    TLogGeracao(platform::TAcompanhamento& acompanhamento, QString processo);

    // "Processo iniciado... <processo>" after `separador`; the count starts
    // again.
    void Inicia(const QString& separador);
    // A time-stamped line (LinhaLog); a warning is counted.
    void Registra(const QString& separador, const QString& texto);

    // The end of a run that wrote `arquivo` into `pasta`: "Processo
    // concluído... <processo>" (with ": N avisos ..." when the run logged
    // any), "Arquivo gravado em: " and the path, and the message tab to the
    // front.
    void Conclui(const QString& pasta, const QString& arquivo);
    // After Conclui, once the run let go of its lock: `pasta` in the
    // desktop's file manager, then a box when the run logged warnings (how
    // many) or no file manager answered (in which folder the file is);
    // `destaque`, when given, stands in that box below the file's path.
    void MostraConclusao(const QString& destaque = {});
    // The end of a run that stopped: "Processo encerrado com erros...
    // <processo>", then `motivo` when there is one (the box of a refused
    // choice says the same), and the message tab to the front.
    void Encerra(const QString& motivo = {});

private:
    platform::TAcompanhamento& m_acomp;
    QString m_processo;
    int m_avisos = 0;
    QString m_pasta;   // of the last Conclui
    QString m_arquivo; // of the last Conclui
};

} // namespace geracao
