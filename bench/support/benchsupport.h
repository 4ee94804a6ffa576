#pragma once

// What the benchmarks share: a user interface that answers nothing, the
// builders of stored documents (NFC-e of five items from a model file), the
// process's peak memory and the main that runs the benchmarks offscreen.

#include "imports/tabelaimportada.h"
#include "platform/ui.h"

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace benchmark {
class State;
}

namespace benchsupport {

// Every message answered with Ok and written to the standard error (a
// failed run says why) unless told to stay quiet, every file dialog
// cancelled.
class SemJanelas : public platform::UserInterface {
public:
    explicit SemJanelas(bool escreveMensagens = true) : m_escreve(escreveMensagens) {}
    Answer messageBox(const QString& texto, const QString&, Icon, Buttons) override;
    void showMessage(const QString& texto) override;
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    bool openFolder(const QString&) override { return true; }

private:
    bool m_escreve;
};

// The whole text of a UTF-8 file (empty when it cannot be read).
QString LeArquivo(const QString& caminho);

// The document with its item 1 (<det nItem="1">...</det>) repeated as items
// 1 to 5, item i's <cProd>codigo</cProd> becoming
// <cProd>codigoDoItem(i)</cProd>.
QByteArray CincoItens(const QByteArray& xml, const QByteArray& codigo,
                      const std::function<QByteArray(int)>& codigoDoItem);

// The model NFC-e (one <det nItem="1"> with <cProd>A1</cProd> and
// <nNF>5001</nNF>) with five items and the number n; the product codes
// repeat every 700 items.
QString NfceCincoItens(const QString& modelo, int n);

// Stores an "AUTORIZADA" document of store 1, number `numero`, issued at
// 10:00 on `dia`.
void Guarda(const importacao::TTabelaImportada& tabela, const QString& origem, int modelo, const QString& numero,
            const QString& xml, const QDate& dia);

// The floor of a generation: the month's stored XML of the store read back in
// one query, as a generation selects it, and each text streamed through
// libxml2 (every name and value touched) by `fios` threads, as many as the
// generation's walk takes (FiosDaGeracao): the rows are fetched on the
// calling thread, which hands them to the other threads and streams a row
// itself whenever four rows a thread wait already. The number of texts
// libxml2 read whole, -1 when the query fails.
int LeMesEmFluxo(const QSqlDatabase& db, const QDate& inicio, const QDate& fim, int loja, int fios = 1);

// The processor time the process has taken so far, all its threads, in ms.
double CpuDoProcessoMs();

// Whether this process is one of MedeEmNucleos's (it then measures no
// pinned runs of its own).
bool ProcessoFixado();

// The benchmark `filtro` (its full name) run again by this program in a
// process of its own, pinned with taskset to the first `nucleos` cores this
// process may run on: the value of its counter `contador`; 0 when this
// process may run on fewer cores, -1 when that process fails (why, on the
// standard error).
double MedeEmNucleos(const QString& filtro, int nucleos, const char* contador);

// In a process that is none of MedeEmNucleos's, the counters
// razao_piso_1nucleo and razao_piso_2nucleos: razao_piso of the benchmark
// `filtro` pinned to one core and to two (an error of the benchmark when
// either process fails).
void RelataEmNucleos(benchmark::State& state, const QString& filtro);

// Where the benchmarks' databases and files are (TMPDIR, else /tmp):
// "tmpfs" or "disco", for the label of each import's results.
std::string MeioDosTemporarios();

// The floor of a folder import: each "*.xml" file of `pasta`, in name
// order, read, streamed through libxml2 and stored as one row of
// sped_nfe_nfce_nfse_importada (origin `origem`, model `modelo`, numbered
// from 1), each insert committed on its own. The number of rows stored, -1
// when a file cannot be read or parsed or an insert fails.
int PisoImportacao(const QSqlDatabase& db, const QString& pasta, const QString& origem, int modelo);

// A positive whole number from the environment variable, or `padrao`.
int VariavelInteira(const char* nome, int padrao);

// Rounds measured against their floor in the same run: the minimum and the
// median of each as counters "<nome>_min_<unidade>", "<nome>_med_<unidade>",
// "piso_min_<unidade>" and "piso_med_<unidade>", and their ratios
// "razao_min" and "razao_med".
void RelataContraOPiso(benchmark::State& state, const std::string& nome, const std::string& unidade,
                       const std::vector<double>& medidas, const std::vector<double>& pisos);

// A step and its floor measured alike: `rodadas` rounds, each the step then
// the floor, so that both meet the same load of the machine and the same
// warm caches (the step's first run in the process is its first round). The
// wall and processor time of each round, in ms.
struct TRodadas {
    std::vector<double> passo, piso, cpuPasso, cpuPiso;
};
TRodadas MedeEmRodadas(int rodadas, const std::function<void()>& passo, const std::function<void()>& piso);

// The rounds of a generation against its floor: RelataContraOPiso's counters
// (nome "geracao", in ms), the fastest round of each as `contadorPasso`
// and `contadorPiso` with razao_piso their ratio, and the least processor
// time of each as cpu_geracao_ms and cpu_piso_ms with razao_cpu_piso their
// ratio.
void RelataGeracao(benchmark::State& state, const TRodadas& r, const std::string& contadorPasso,
                   const std::string& contadorPiso);

// The process's peak resident memory so far, in MB.
double PicoMemoriaMB();

// Runs the benchmarks with an offscreen QApplication and
// SemJanelas(escreveMensagens).
int Executa(int argc, char** argv, bool escreveMensagens = true);

} // namespace benchsupport
