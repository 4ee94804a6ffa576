#pragma once

// The detailed month of the EFD-Contribuições tests: the EFD ICMS/IPI
// generation's fixture month and a few documents of the detailed regimes
// (fixtures/detalhada), stored by the real imports, with the conversion
// tables blocks C reads, for a Lucro Real store in "Escrituração Detalhada".

#include "geracao_pis_cofins_teste.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace contribteste {

inline const QString kMesIcmsIpi = QStringLiteral(QUORIX_SOURCE_DIR "/tests/generation_icms_ipi/fixtures/geracao");

// The conversions the month's items need. The later rows of a key that is
// already there lose: the first row of a key wins.
inline void Conversoes(QSqlDatabase db) {
    const char* cfops[][2] = {{"5102", "1102"}, {"5405", "1403"}, {"6403", "2403"}, {"5949", "1556"}, {"5102", "2102"}};
    for (const auto& c : cfops)
        Executa(db, "INSERT INTO sped_cfopconversao (CfopSaida, CfopEntrada) VALUES (?, ?)", {c[0], c[1]});
    const char* csts[][6] = {{"99", "49", "01", "50", "01", "50"},
                             {"99", "00", "01", "70", "01", "70"},
                             {"50", "00", "06", "70", "06", "70"}};
    for (const auto& c : csts)
        Executa(db,
                "INSERT INTO sped_cst_conversao (CST_IPI_SAIDA, CST_IPI_ENTRADA, CST_PIS_SAIDA, CST_PIS_ENTRADA, "
                "CST_COFINS_SAIDA, CST_COFINS_ENTRADA) VALUES (?, ?, ?, ?, ?, ?)",
                {c[0], c[1], c[2], c[3], c[4], c[5]});
}

// The whole detailed month: both fixture folders, the conversions and the units.
inline void PreparaMesDetalhado(QSqlDatabase db) {
    ImportaCaso(db, kMesIcmsIpi);
    ImportaCaso(db, Fixtures(QStringLiteral("detalhada")));
    Conversoes(db);
    Unidades(db);
}

inline pis_cofins::TLojaGeracaoPisCofins LojaLucroReal() {
    pis_cofins::TLojaGeracaoPisCofins l = Loja();
    l.TRIBUTACAO_COMPLETO = 1;
    l.CODCONTA_CONTABIL_COMPLETO = QStringLiteral("3.1.01.001.0001.RECEITA-VENDAS");
    // the revenue codes of the non-cumulative contributions
    l.CODIGO_RECEITA_REGISTRO_M205 = QStringLiteral("691201");
    l.CODIGO_RECEITA_REGISTRO_M605 = QStringLiteral("585601");
    return l;
}

inline pis_cofins::TOpcoesGeracaoPisCofins OpcoesDetalhadas() {
    pis_cofins::TOpcoesGeracaoPisCofins o = Opcoes();
    o.RegimeIndice = 2;
    return o;
}

// The fields of every line of register `reg`, joined by "|" ("C170" -> "1|A1_C123|...").
inline QStringList Registros(const QByteArray& arquivo, const char* reg) {
    QStringList r;
    for (const QString& l : Linhas(arquivo, QStringLiteral("|") + QLatin1String(reg) + QStringLiteral("|")))
        r << Campos(l).join(QLatin1Char('|'));
    return r;
}

// The official layouts' checker beside the repository. A clone without its
// folder has none (Presente() false: the caller skips); where the folder is,
// a checker that cannot run fails the test.
class TVerificador {
public:
    TVerificador() {
        const QString pasta = QStringLiteral(QUORIX_SOURCE_DIR "/../shared/tools/spedcheck");
        m_presente = QFileInfo(pasta).isDir();
        m_script = pasta + QStringLiteral("/spedcheck.py");
    }
    bool Presente() const { return m_presente; }
    QString Pasta() const { return QFileInfo(m_script).path(); }

    // The checker's report on a file; `codigo` gets its exit code (-1 when
    // it did not run to its end).
    QString Verifica(const QString& arquivo, int& codigo) const {
        codigo = -1;
        if (!QFile::exists(m_script)) {
            ADD_FAILURE() << "o verificador não tem " << m_script.toStdString();
            return {};
        }
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty()) {
            ADD_FAILURE() << "o python3 não está instalado: scripts/install-packages.sh o instala";
            return {};
        }
        QProcess p;
        p.start(python, {m_script, arquivo});
        if (!p.waitForStarted()) {
            ADD_FAILURE() << "o verificador não pôde ser iniciado: " << p.errorString().toStdString();
            return {};
        }
        if (!p.waitForFinished(60000)) {
            ADD_FAILURE() << "o verificador não terminou";
            return {};
        }
        const QString achados = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << achados.toStdString();
        if (p.exitStatus() == QProcess::NormalExit)
            codigo = p.exitCode();
        return achados;
    }

private:
    bool m_presente = false;
    QString m_script;
};

} // namespace contribteste
