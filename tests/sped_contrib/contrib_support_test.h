#pragma once

// Shared set-up of the EFD-Contribuições tests: a component writing into a
// temporary folder for a one-month period with a filled 0000, the file read
// back, and a field by field comparison of a line.

#include "sped/contrib/spedpiscofins.h"
#include "support/arquivosped.h"

#include "platform/datetime.h"
#include "platform/errors.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace contribtest {

inline void EsperaCampos(const QString& ALinha, const QStringList& ACampos) {
    ASSERT_TRUE(ALinha.startsWith(u'|') && ALinha.endsWith(u'|')) << ALinha.toStdString();
    const QStringList campos = ALinha.mid(1, ALinha.size() - 2).split(u'|');
    EXPECT_EQ(campos.size(), ACampos.size()) << ALinha.toStdString();
    for (qsizetype i = 0; i < std::min(campos.size(), ACampos.size()); ++i)
        EXPECT_EQ(campos[i].toStdString(), ACampos[i].toStdString())
            << "campo " << i << " de " << ACampos.value(0).toStdString();
}

// The message of the exception a call raises.
inline QString MensagemDe(const std::function<void()>& AChamada) {
    try {
        AChamada();
    } catch (const platform::Exception& e) {
        return e.message();
    }
    return QStringLiteral("<nada>");
}

inline QString Golden(const char* ANome) {
    return QStringLiteral(QUORIX_TEST_DIR "/golden/") + QString::fromLatin1(ANome);
}

struct Arquivo {
    QTemporaryDir pasta;
    contrib::TSPEDPisCofins sped;

    explicit Arquivo(int AAno = 2024, int AMes = 3, contrib::TCodVer AVersao = contrib::TCodVer::vlVersao320) {
        sped.SetPath(pasta.path());
        sped.SetArquivo(QStringLiteral("EFD.txt"));
        Periodo(AAno, AMes);
        contrib::TRegistro0000* r = sped.Bloco_0()->Registro0000New();
        r->COD_VER = AVersao;
        r->TIPO_ESCRIT = contrib::TTipoEscrit::tpEscrOriginal;
        r->IND_SIT_ESP = contrib::TIndSitEsp::indNenhum;
        r->NOME = QStringLiteral("LOJA MODELO LTDA");
        r->CNPJ = QStringLiteral("11222333000181");
        r->UF = QStringLiteral("TO");
        r->COD_MUN = 1702109;
        r->IND_NAT_PJ = contrib::TIndNatPJ::indNatPJSocEmpresariaGeral;
        r->IND_ATIV = contrib::TIndAtiv::indAtivComercio;
    }
    void Periodo(int AAno, int AMes) {
        const QDate ini(AAno, AMes, 1);
        sped.SetDT_INI(platform::DateTimeFromQDate(ini));
        sped.SetDT_FIN(platform::DateTimeFromQDate(ini.addMonths(1).addDays(-1)));
    }
    QString Final() const { return pasta.filePath(QStringLiteral("EFD.txt")); }
    QByteArray Bytes() const { return spedtest::LerArquivo(Final()); }
    QList<QString> Linhas() const { return spedtest::Linhas(Bytes()); }
    QByteArray Grava() {
        sped.SaveFileTXT();
        return Bytes();
    }
};

// The lines block C writes below its C010 when one C010 (with a valid CNPJ)
// holds what APreenche adds.
inline QStringList LinhasC010(Arquivo& A, const std::function<void(contrib::TBloco_C*)>& APreenche) {
    contrib::TBloco_C* b = A.sped.Bloco_C();
    b->RegistroC001New()->IND_MOV = contrib::TIndMov::imComDados;
    b->RegistroC010New()->CNPJ = QStringLiteral("11222333000181");
    APreenche(b);
    b->WriteRegistroC001();
    QStringList r;
    for (const QString& l : b->Conteudo())
        if (!l.startsWith(QLatin1String("|C001|")) && !l.startsWith(QLatin1String("|C010|")))
            r.append(l.trimmed());
    return r;
}

} // namespace contribtest
