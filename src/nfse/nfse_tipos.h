/*
 * Gives the NFS-e model its vocabulary of choices as scoped enumerations, each stored in one byte.
 * The provider and the nature of operation are generated from X-macro lists, which stay defined
 * after the header, so an includer can expand them again with a macro of its own and build a table
 * that matches the enumeration entry by entry. The others are written out by hand. No member has
 * an explicit value, so position alone gives the number, and inserting or moving a member
 * renumbers those after it. The same idea can have different numbers in two enumerations, so
 * translate between them by name, not by cast.
 */
#pragma once

// The enumerations of the NFS-e model, members in their fixed order (the
// first member is 0). Codes and conversions live in nfse_conversao.h.

#include <cstdint>

namespace nfse {

// The municipal NFS-e systems; the municipality table names one by its
// member name without the leading "pro".
#define NFSE_PROVEDORES(X)                                                                                             \
    X(proNenhum)                                                                                                       \
    X(proPadraoNacional)                                                                                               \
    X(proAbaco)                                                                                                        \
    X(proABase)                                                                                                        \
    X(proActcon)                                                                                                       \
    X(proAdm)                                                                                                          \
    X(proADPM)                                                                                                         \
    X(proAEG)                                                                                                          \
    X(proAgili)                                                                                                        \
    X(proAssessorPublico)                                                                                              \
    X(proAsten)                                                                                                        \
    X(proBauhaus)                                                                                                      \
    X(proBetha)                                                                                                        \
    X(proBHISS)                                                                                                        \
    X(proCenti)                                                                                                        \
    X(proCIGA)                                                                                                         \
    X(proCitta)                                                                                                        \
    X(proConam)                                                                                                        \
    X(proContass)                                                                                                      \
    X(proCoplan)                                                                                                       \
    X(proCTA)                                                                                                          \
    X(proCTAConsult)                                                                                                   \
    X(proDataSmart)                                                                                                    \
    X(proDBSeller)                                                                                                     \
    X(proDeISS)                                                                                                        \
    X(proDesenvolve)                                                                                                   \
    X(proDigifred)                                                                                                     \
    X(proDSF)                                                                                                          \
    X(proeGoverneISS)                                                                                                  \
    X(proEL)                                                                                                           \
    X(proEloTech)                                                                                                      \
    X(proEquiplano)                                                                                                    \
    X(proeReceita)                                                                                                     \
    X(proEtherium)                                                                                                     \
    X(proFacundo)                                                                                                      \
    X(proFGMaiss)                                                                                                      \
    X(profintelISS)                                                                                                    \
    X(proFiorilli)                                                                                                     \
    X(proFisco)                                                                                                        \
    X(proFISSLex)                                                                                                      \
    X(proFuturize)                                                                                                     \
    X(proGeisWeb)                                                                                                      \
    X(progeNFe)                                                                                                        \
    X(proGestaoISS)                                                                                                    \
    X(proGiap)                                                                                                         \
    X(proGinfes)                                                                                                       \
    X(proGiss)                                                                                                         \
    X(proGovBR)                                                                                                        \
    X(proGovDigital)                                                                                                   \
    X(proGoverna)                                                                                                      \
    X(proHorus)                                                                                                        \
    X(proiiBrasil)                                                                                                     \
    X(proInfisc)                                                                                                       \
    X(proIntertec)                                                                                                     \
    X(proIPM)                                                                                                          \
    X(proISSBarueri)                                                                                                   \
    X(proISSCamacari)                                                                                                  \
    X(proISSCambe)                                                                                                     \
    X(proISSCuritiba)                                                                                                  \
    X(proISSDigital)                                                                                                   \
    X(proISSDSF)                                                                                                       \
    X(proISSe)                                                                                                         \
    X(proISSFortaleza)                                                                                                 \
    X(proISSGoiania)                                                                                                   \
    X(proISSIntel)                                                                                                     \
    X(proISSJoinville)                                                                                                 \
    X(proISSLencois)                                                                                                   \
    X(proISSNatal)                                                                                                     \
    X(proISSNet)                                                                                                       \
    X(proISSPortoVelho)                                                                                                \
    X(proISSRecife)                                                                                                    \
    X(proISSRio)                                                                                                       \
    X(proISSSalvador)                                                                                                  \
    X(proISSSaoPaulo)                                                                                                  \
    X(proISSSJP)                                                                                                       \
    X(proISSVitoria)                                                                                                   \
    X(proLexsom)                                                                                                       \
    X(proLibre)                                                                                                        \
    X(proLink3)                                                                                                        \
    X(proMegaSoft)                                                                                                     \
    X(proMetropolisWeb)                                                                                                \
    X(proMitra)                                                                                                        \
    X(proModernizacaoPublica)                                                                                          \
    X(proNEAInformatica)                                                                                               \
    X(proNFSeBrasil)                                                                                                   \
    X(proNotaInteligente)                                                                                              \
    X(proPrescon)                                                                                                      \
    X(proPriMax)                                                                                                       \
    X(proProdata)                                                                                                      \
    X(proPronim)                                                                                                       \
    X(proPublica)                                                                                                      \
    X(proPublicSoft)                                                                                                   \
    X(proRLZ)                                                                                                          \
    X(proSaatri)                                                                                                       \
    X(proSafeWeb)                                                                                                      \
    X(proSH3)                                                                                                          \
    X(proSiam)                                                                                                         \
    X(proSiapNet)                                                                                                      \
    X(proSiappa)                                                                                                       \
    X(proSiapSistemas)                                                                                                 \
    X(proSiat)                                                                                                         \
    X(proSigCorp)                                                                                                      \
    X(proSigep)                                                                                                        \
    X(proSigISS)                                                                                                       \
    X(proSigISSWeb)                                                                                                    \
    X(proSilTecnologia)                                                                                                \
    X(proSimple)                                                                                                       \
    X(proSimplISS)                                                                                                     \
    X(proSintese)                                                                                                      \
    X(proSisPMJP)                                                                                                      \
    X(proSistemas4R)                                                                                                   \
    X(proSmarAPD)                                                                                                      \
    X(proSoftPlan)                                                                                                     \
    X(proSpeedGov)                                                                                                     \
    X(proSSInformatica)                                                                                                \
    X(proSudoeste)                                                                                                     \
    X(proSysISS)                                                                                                       \
    X(proSystemPro)                                                                                                    \
    X(proTcheInfo)                                                                                                     \
    X(proTecnos)                                                                                                       \
    X(proThema)                                                                                                        \
    X(proTinus)                                                                                                        \
    X(proTiplan)                                                                                                       \
    X(proTributus)                                                                                                     \
    X(proVersaTecnologia)                                                                                              \
    X(proVirtual)                                                                                                      \
    X(proWebFisco)                                                                                                     \
    X(proWebISS)

// The list expands to 128 members, from proNenhum at 0 and proPadraoNacional at 1 to the last
// entry at 127, so half of the 256 values of the byte are in use. When editing the list, keep a
// backslash at the end of each line but the last, and put no // comment between the entries: lines
// are spliced before comments are removed, so such a comment would swallow the rest of the list.
enum class TnfseProvedor : std::uint8_t {
// The comma belongs to the expansion because the list itself has no separators: X(proNenhum)
// becomes "proNenhum," and the next entry follows. The comma left after the last member is legal
// in an enumeration.
#define NFSE_MEMBRO(m) m,
    // The list takes the name of a macro as its argument and applies it to each entry, so the
    // enumeration and any other table expanded from the same list cannot differ in content or
    // order.
    NFSE_PROVEDORES(NFSE_MEMBRO)
#undef NFSE_MEMBRO
};

// Natures of the operation: the member no + code, in the order of the codes.
#define NFSE_NATUREZAS(X)                                                                                              \
    X(0)                                                                                                               \
    X(1)                                                                                                               \
    X(2)                                                                                                               \
    X(3)                                                                                                               \
    X(4)                                                                                                               \
    X(5)                                                                                                               \
    X(6)                                                                                                               \
    X(7)                                                                                                               \
    X(8)                                                                                                               \
    X(9)                                                                                                               \
    X(10)                                                                                                              \
    X(11)                                                                                                              \
    X(12)                                                                                                              \
    X(13)                                                                                                              \
    X(14)                                                                                                              \
    X(15)                                                                                                              \
    X(17)                                                                                                              \
    X(18)                                                                                                              \
    X(50)                                                                                                              \
    X(51)                                                                                                              \
    X(52)                                                                                                              \
    X(53)                                                                                                              \
    X(54)                                                                                                              \
    X(55)                                                                                                              \
    X(56)                                                                                                              \
    X(57)                                                                                                              \
    X(58)                                                                                                              \
    X(59)                                                                                                              \
    X(60)                                                                                                              \
    X(61)                                                                                                              \
    X(62)                                                                                                              \
    X(63)                                                                                                              \
    X(64)                                                                                                              \
    X(65)                                                                                                              \
    X(66)                                                                                                              \
    X(67)                                                                                                              \
    X(68)                                                                                                              \
    X(69)                                                                                                              \
    X(70)                                                                                                              \
    X(71)                                                                                                              \
    X(72)                                                                                                              \
    X(78)                                                                                                              \
    X(79)                                                                                                              \
    X(101)                                                                                                             \
    X(102)                                                                                                             \
    X(103)                                                                                                             \
    X(104)                                                                                                             \
    X(105)                                                                                                             \
    X(106)                                                                                                             \
    X(107)                                                                                                             \
    X(108)                                                                                                             \
    X(109)                                                                                                             \
    X(110)                                                                                                             \
    X(111)                                                                                                             \
    X(112)                                                                                                             \
    X(113)                                                                                                             \
    X(114)                                                                                                             \
    X(115)                                                                                                             \
    X(116)                                                                                                             \
    X(117)                                                                                                             \
    X(118)                                                                                                             \
    X(121)                                                                                                             \
    X(200)                                                                                                             \
    X(201)                                                                                                             \
    X(300)                                                                                                             \
    X(301)                                                                                                             \
    X(400)                                                                                                             \
    X(501)                                                                                                             \
    X(511)                                                                                                             \
    X(512)                                                                                                             \
    X(515)                                                                                                             \
    X(521)                                                                                                             \
    X(522)                                                                                                             \
    X(539)                                                                                                             \
    X(541)                                                                                                             \
    X(549)                                                                                                             \
    X(551)                                                                                                             \
    X(601)                                                                                                             \
    X(611)                                                                                                             \
    X(612)                                                                                                             \
    X(613)                                                                                                             \
    X(615)                                                                                                             \
    X(616)                                                                                                             \
    X(621)                                                                                                             \
    X(622)                                                                                                             \
    X(701)                                                                                                             \
    X(711)                                                                                                             \
    X(712)                                                                                                             \
    X(901)                                                                                                             \
    X(902)                                                                                                             \
    X(911)                                                                                                             \
    X(912)                                                                                                             \
    X(921)                                                                                                             \
    X(931)                                                                                                             \
    X(951)                                                                                                             \
    X(952)                                                                                                             \
    X(971)                                                                                                             \
    X(981)                                                                                                             \
    X(991)

// The number behind a member is its position, not its code. The two agree from no0 to no15 and
// then part: no17 has the value 16, no50 has 18, no101 has 43 and no991, the last of the 99
// members, has 98. A cast to or from an integer therefore looks right for small codes and gives a
// wrong nature for larger ones. The codes themselves could not be stored here, since 991 does not
// fit in a std::uint8_t.
enum class TnfseNaturezaOperacao : std::uint8_t {
// Pastes the prefix to the number, so X(17) yields the member no17; the prefix is needed because
// an identifier cannot begin with a digit. The digits are pasted as written, so an entry 01 would
// make no01, a different member from no1. This helper has the same name as the one used for the
// providers but another body, which compiles only because the earlier definition was removed with
// #undef.
#define NFSE_MEMBRO(c) no##c,
    // A code entered twice in the list would declare the same member twice and stop the build, so
    // duplicates cannot slip in. A code out of order would compile without complaint, so the
    // ascending order has to be kept by hand.
    NFSE_NATUREZAS(NFSE_MEMBRO)
#undef NFSE_MEMBRO
};

// The versions ascend, so the built-in relational operators compare them correctly: ve103 is 3 and
// ve200 is 4, hence ve103 < ve200. A member added out of sequence would break such comparisons
// without any compile error. The numbers are positions from 0 to 8 and cannot be split into major
// and minor parts.
enum class TVersaoNFSe : std::uint8_t { ve100, ve101, ve102, ve103, ve200, ve201, ve202, ve203, ve204 };
// A choice between the ABRASF layout and a proprietary one. It is separate from TLayoutNFSe below,
// and although both have two members starting at 0, a value of one says nothing about the other.
enum class TLayout : std::uint8_t { loABRASF, loProprio };
// Here the provider's own layout comes first and the national standard second, so a
// zero-initialised value selects lnfsProvedor.
enum class TLayoutNFSe : std::uint8_t { lnfsProvedor, lnfsPadraoNacionalv1 };
// The RPS has no substituted state, unlike the NFS-e in the next enumeration. Normal and cancelled
// have the same numbers in both, 0 and 1, but a cast the other way would turn snSubstituido, 2,
// into a value that has no member here.
enum class TStatusRPS : std::uint8_t { srNormal, srCancelado };
// The prefix sn is also used by TnfseSimNao below. Scoped enumerations keep the two apart: the
// type must be written out, as in TStatusNFSe::snNormal, and a comparison between the two types
// does not compile.
enum class TStatusNFSe : std::uint8_t { snNormal, snCancelado, snSubstituido };
// Whether the ISS can be demanded, and if not, on what ground. TtribISSQN covers part of the same
// ground in another order: exiNaoIncidencia is 1 here, while 1 there is tiExportacao, so a cast
// would turn a non-incidence into an export. Suspension takes two members, one for a court
// decision and one for an administrative process, so a test for a suspended tax has to check both.
enum class TnfseExigibilidadeISS : std::uint8_t {
    exiExigivel,
    exiNaoIncidencia,
    exiIsencao,
    exiExportacao,
    exiImunidade,
    exiSuspensaDecisaoJudicial,
    exiSuspensaProcessoAdministrativo,
    exiISSFixo
};
// There are 24 members, from retNenhum at 0 to retExigibSuspensaAdm at 23. Several names are close
// but distinct values: retMicroempresarioEmpresaPP is 6, retEmpresaPP is 12 and retMicroEmpresario
// is 13, besides retMicroempresarioIndividual at 5. A switch that means to treat small businesses
// alike has to name each of them.
enum class TnfseRegimeEspecialTributacao : std::uint8_t {
    retNenhum,
    retMicroempresaMunicipal,
    retEstimativa,
    retSociedadeProfissionais,
    retCooperativa,
    retMicroempresarioIndividual,
    retMicroempresarioEmpresaPP,
    retLucroReal,
    retLucroPresumido,
    retSimplesNacional,
    retImune,
    retEmpresaIndividualRELI,
    retEmpresaPP,
    retMicroEmpresario,
    // The catch-all sits at 14 in the middle of the enumeration, not at its end, so it cannot
    // serve as an upper bound: a loop that stops here would miss the nine regimes that follow.
    retOutros,
    retMovimentoMensal,
    retISSQNAutonomos,
    retISSQNSociedade,
    retNotarioRegistrador,
    retTribFaturamentoVariavel,
    retFixo,
    retIsencao,
    retExigibSuspensaJudicial,
    retExigibSuspensaAdm
};
// Yes comes first, so the numbers run against those of bool: snSim is 0 and snNao is 1. Casting
// true gives snNao, and a zero-initialised variable means yes. Convert with an explicit choice,
// such as b ? snSim : snNao with the type written out. TindTotTrib further down has the opposite
// order.
enum class TnfseSimNao : std::uint8_t { snSim, snNao };
// No member stands for an absent condition, and zero is cpAVista, payment at sight. Code that must
// tell "not given" from "at sight" has to record that outside this type.
enum class TnfseCondicaoPagamento : std::uint8_t {
    cpAVista,
    cpNaApresentacao,
    cpAPrazo,
    cpCartaoCredito,
    cpCartaoDebito
};
// The absent value, trNone, comes last at 3, so a zero-initialised variable already means trRPS.
// The prefix tr is shared with TtpRetorno, Trodagem and TtpRetISSQN, which is harmless only while
// the type name qualifies each use.
enum class TTipoRPS : std::uint8_t { trRPS, trNFConjugada, trCupom, trNone };
// Zero means a CPF, the number of a natural person, and not a missing document: iccNaoInformado is
// 2 and has to be set on purpose.
enum class TIndicacaoCpfCnpj : std::uint8_t { iccCPF, iccCNPJ, iccNaoInformado };
// The members follow a batch from not received, through not processed, to one of three processed
// outcomes: error at 2, success at 3 and warning at 4. Since the outcomes are not ordered by
// severity, test them by name; a check such as "at least sLoteProcessadoErro" tells only that
// processing took place.
enum class TSituacaoLoteRPS : std::uint8_t {
    sLoteNaoRecibo,
    sLoteNaoProcessado,
    sLoteProcessadoErro,
    sLoteProcessadoSucesso,
    sLoteProcessadoAviso
};
// Says how a deduction is expressed, while TTipoDeducao next says what it is for. The two overlap
// in name but not in number: dpPercentual is 1 and dpValor is 2, whereas tdValor is 3 and
// tdPercentual is 5.
enum class TDeducaoPor : std::uint8_t { dpNenhum, dpPercentual, dpValor };
// tdMateriais and tdPercMateriais are separate members, 1 and 6, so code that looks for deductions
// of materials has to consider both. TtpDedRed has a similar set under the prefix dr with other
// numbers: subcontracting is 2 here and 7 there.
enum class TTipoDeducao : std::uint8_t {
    tdNenhum,
    tdMateriais,
    tdSubEmpreitada,
    tdValor,
    tdVeiculacao,
    tdPercentual,
    tdPercMateriais,
    tdIntermediacao,
    tdEquipamento
};
// Zero is stRetencao, withholding, and not the normal case, which is 1; stNenhum comes last at 3.
// A variable left zero-initialised would therefore claim that the tax is withheld.
enum class TnfseSituacaoTributaria : std::uint8_t { stRetencao, stNormal, stSubstituicao, stNenhum };
// The service taker comes first, then the provider, then the intermediary. TtpEmit further down
// has the same three parties with the provider first, so 0 and 1 change places between the two
// types. Having nobody responsible is rtNenhum, 3, which a zero-initialised variable does not
// give.
enum class TnfseResponsavelRetencao : std::uint8_t { rtTomador, rtPrestador, rtIntermediario, rtNenhum };
// The spelling teContigenciaNFSe is the identifier callers must use. The prefix te also appears in
// TtpEmit, TtpEmis and TtpEvento, so the type name is what tells these members apart.
enum class TTipoEmissao : std::uint8_t { teNormalNFSe, teContigenciaNFSe };
// Only construction work has a member of its own; the rest falls under EgOutros. The prefix begins
// with a capital letter, unlike the others in this header, which matters when searching or typing
// a member.
enum class TEmpreitadaGlobal : std::uint8_t { EgConstrucaoCivil, EgOutros };
// Chooses the printed form of the NFS-e: a standard one at 0 and two specific ones. These members
// do not follow TnfseProvedor in name or number, so a provider value cannot be cast to a form.
enum class TTipoDANFSE : std::uint8_t { tpPadrao, tpISSDSF, tpFiorilli };
// The provider is 0 and the taker is 1, the reverse of TLogradouroLocalPrestacaoServico below,
// where llpTomador is 0.
enum class TnfseFrete : std::uint8_t { tfPrestador, tfTomador };
// The first eight members form pairs, inside the municipality and then outside it, for taxed,
// exempt, immune and suspended. Among them an even value means inside and an odd one outside:
// ttTribnoMunImune is 4 and ttTribforaMunImune is 5. The pattern ends with ttTribforaMunSuspensa
// at 7, since ttExpServicos is 8 and ttRetidonoMun is 10, so a parity test over the whole type
// would give wrong answers.
enum class TTipoTributacaoRPS : std::uint8_t {
    ttTribnoMun,
    ttTribforaMun,
    ttTribnoMunIsento,
    ttTribforaMunIsento,
    ttTribnoMunImune,
    ttTribforaMunImune,
    ttTribnoMunSuspensa,
    ttTribforaMunSuspensa,
    ttExpServicos,
    ttSimplesNacional,
    ttRetidonoMun
};
enum class TLogradouroLocalPrestacaoServico : std::uint8_t { llpTomador, llpPrestador };
// Absence is an explicit first member here, so zero means no stub at all and the other two give
// its place, at the head or at the foot.
enum class TnfseCanhoto : std::uint8_t { tcNenhum, tcCabecalho, tcRodape };
// Has ten members and starts with an explicit none. The simplified national regime is also present
// in TFrmRec, but as 3 there and 8 here, so one cannot be derived from the other by cast.
enum class TRegRec : std::uint8_t {
    regNenhum,
    regMovimento,
    regCancelado,
    regIsento,
    regImune,
    regNaoIncidencia,
    regEstimativa,
    regSocLiberal,
    regSimplesNacional,
    regMEI
};
// The two fixed forms are not neighbours: frmFixoAnual is 4 and frmFixoMensal is 7, with two
// unrelated members between them. A range test from the one to the other would also accept
// frmSemRecolhimento and frmDevidoOutroMunicipio.
enum class TFrmRec : std::uint8_t {
    frmNenhum,
    frmNormal,
    frmRetidoNaFonte,
    frmSimplesNacional,
    frmFixoAnual,
    frmSemRecolhimento,
    frmDevidoOutroMunicipio,
    frmFixoMensal
};
// toSemDeducao is a real choice, an operation without deductions, and not a marker for missing
// data; the type has no member for the latter.
enum class TOperacao : std::uint8_t {
    toSemDeducao,
    toComDeducaoMateriais,
    toImuneIsenta,
    toDevolucaoSimplesRemessa,
    toIntermediacao
};
// The cases with no tax to collect come first, 0 to 4, and the taxable ones start at ttTributavel,
// 5. Zero is therefore ttIsentaISS, an exemption, so a default must be set explicitly when the
// service is taxable. TTipoTributacaoRPS shares the prefix tt but no numbering: its 0 is
// ttTribnoMun.
enum class TTributacao : std::uint8_t {
    ttIsentaISS,
    ttNaoIncidencianoMunic,
    ttImune,
    ttExigibilidadeSusp,
    ttNaoTributavel,
    ttTributavel,
    ttTributavelFixo,
    ttTributavelSN,
    ttMEI
};
// Hours come first, so a zero-initialised unit means hours and not quantity.
enum class TUnidade : std::uint8_t { tuHora, tuQtde };
// Names the operations that can be asked of a provider's web service, 24 in all. Querying an NFS-e
// is spread over several members, by number of the RPS, by range and by service provided or taken,
// besides the plain tmConsultarNFSe, so code that treats queries as a group has to list them.
enum class TMetodo : std::uint8_t {
    tmRecepcionar,
    tmConsultarSituacao,
    tmConsultarLote,
    tmConsultarNFSePorRps,
    tmConsultarNFSe,
    tmConsultarNFSePorFaixa,
    tmConsultarNFSeServicoPrestado,
    tmConsultarNFSeServicoTomado,
    tmCancelarNFSe,
    tmGerar,
    tmGerarLote,
    tmRecepcionarSincrono,
    tmSubstituirNFSe,
    tmAbrirSessao,
    tmFecharSessao,
    tmTeste,
    // Stands for all methods and is not an operation in itself. It has the value 16 and seven
    // operations come after it, from tmGerarToken at 17 to tmConsultarLinkNFSe at 23, so it is
    // neither a count nor an end marker: a loop up to tmTodos would leave those seven out.
    tmTodos,
    tmGerarToken,
    tmEnviarEvento,
    tmConsultarEvento,
    tmConsultarDFe,
    tmConsultarParam,
    tmConsultarSeqRps,
    tmConsultarLinkNFSe
};
// The first four members combine two independent choices, with or without formatting and with or
// without the leading zero. Their values follow the bits: the lowest is set when formatting is off
// and the next when the zero is dropped, so 3 is filsSemFormatacaoSemZeroEsquerda. filsNaoSeAplica
// is 4 and has both of these bits clear, like filsComFormatacao, so compare with it before testing
// bits.
enum class TFormatoItemListaServico : std::uint8_t {
    filsComFormatacao,
    filsSemFormatacao,
    filsComFormatacaoSemZeroEsquerda,
    filsSemFormatacaoSemZeroEsquerda,
    filsNaoSeAplica
};
// The member tsTibutadaNoTomador is spelled this way in code, and a search for the usual spelling
// will not find it. The prefix ts is shared with TtpSusp, whose 0 and 1 mean something else
// entirely.
enum class TSituacaoTrib : std::uint8_t {
    tsTributadaNoPrestador,
    tsTibutadaNoTomador,
    tsIsenta,
    tsImune,
    tsNaoTributada,
    tsFixo,
    tsOutroMunicipio
};
// Natural persons are divided by whether they are identified, and legal entities by where they
// are: in the municipality, outside it or abroad. Telling a person from a company thus takes more
// than one comparison: 0 and 1 are persons, 2 to 4 are companies.
enum class TTipoPessoa : std::uint8_t { tpPFNaoIdentificada, tpPF, tpPJdoMunicipio, tpPJforaMunicipio, tpPJforaPais };
// Selects what a query goes by. Some members have a counterpart in TMetodo, such as tcPorFaixa at
// 1 and tmConsultarNFSePorFaixa at 5, but others, such as tcPorPeriodo, have none of the same
// name, so the mapping needs an explicit switch.
enum class TtpConsulta : std::uint8_t {
    tcPorNumero,
    tcPorFaixa,
    tcPorPeriodo,
    tcServicoPrestado,
    tcServicoTomado,
    tcPorCodigoVerificacao
};
// Issue date and accrual period are different things on an NFS-e, so the same interval can select
// different documents under each. Zero is the issue date.
enum class TtpPeriodo : std::uint8_t { tpEmissao, tpCompetencia };
// meAutomatico leaves the mode open instead of naming one, so it has to be resolved to a concrete
// mode before a request can be built from it. It is also the zero value.
enum class TmodoEnvio : std::uint8_t { meAutomatico, meLoteAssincrono, meLoteSincrono, meUnitario, meTeste };
// The RPS is 0 and the NFS-e is 1, while TtpDocumento below has them the other way round, tdNFSe
// at 0 and tdRPS at 1. A cast between the two types would swap the documents.
enum class TtpXML : std::uint8_t { txmlRPS, txmlNFSe, txmlEspelho };
// Mixes where the tax is due with reasons for not charging it and with cancellation, so one
// posting has just one of these. A cancelled posting no longer shows, through this value alone, in
// which municipality the tax was due.
enum class TTipoLancamento : std::uint8_t {
    tlDevidoNoMunicPrestador,
    tlDevidoNoMunicTomador,
    tlSimplesNacional,
    tlIsentoImune,
    tlCancelado
};
enum class TtpDocumento : std::uint8_t { tdNFSe, tdRPS };
// The two forms differ in kind: XML is text that can be parsed, while a PDF is binary and must not
// go through character set conversion.
enum class TtpRetorno : std::uint8_t { trXml, trPDF };
// Names the activity in progress, with stNFSeIdle at 0 for none. The members resemble those of
// TMetodo but are numbered apart: opening a session is 8 here and 13 there, and printing and
// e-mail exist only here. The prefix st is shared with TnfseSituacaoTributaria.
enum class TStatusNFSeX : std::uint8_t {
    stNFSeIdle,
    stNFSeRecepcao,
    stNFSeConsultaSituacao,
    stNFSeConsulta,
    stNFSeCancelamento,
    stNFSeSubstituicao,
    stNFSeImprimir,
    stNFSeEmail,
    stNFSeAbrirSessao,
    stNFSeFecharSessao,
    stNFSeAguardaProcesso,
    stNFSeEnvioWebService,
    stNFSeGerarToken,
    stNFSeConsultarEvento,
    stNFSeConsultarDFe,
    stNFSeConsultarParam,
    stNFSeConsultarSeqRps,
    stNFSeConsultarLinkNFSe
};
// A three-way setting and not a flag: taConfigProvedor, 0, defers to the provider's configuration,
// and the other two override it. Both taAssinar, 1, and taNaoAssinar, 2, are non-zero, so testing
// the value for non-zero would read "do not sign" as "sign".
enum class TAssinaturas : std::uint8_t { taConfigProvedor, taAssinar, taNaoAssinar };
enum class TtpEmit : std::uint8_t { tePrestador, teTomador, teIntermediario };
// Being outside the Simples Nacional is 0, and the two kinds of participant follow. A test for
// participation has to accept both osnOptanteMEI and osnOptanteMEEPP.
enum class TOptanteSN : std::uint8_t { osnNaoOptante, osnOptanteMEI, osnOptanteMEEPP };
// Has no member for a taxpayer to whom no such regime applies: zero already means
// raFederaisMunicipalpeloSN. Whether the value counts at all has to be known from elsewhere, for
// example from TOptanteSN.
enum class TRegimeApuracaoSN : std::uint8_t { raFederaisMunicipalpeloSN, raFederaisSN, raFederaisMunicipalforaSN };
// The opposite pairs do not run the same way: leaving a regime, cmDesenquadramento, is 0 and
// entering it is 1, whereas inclusion is 2 and exclusion is 3. Do not infer from parity whether
// something was added or removed.
enum class TcMotivo : std::uint8_t {
    cmDesenquadramento,
    cmEnquadramento,
    cmInclusao,
    cmExclusao,
    cmRejeicao,
    cmOutros
};
// Zero is an explicit unknown, which is not the same as a service without any foreign element;
// none of the members expresses the latter.
enum class TmdPrestacao : std::uint8_t {
    mpDesconhecido,
    mpTransfronteirico,
    mpConsumoBrasil,
    mpPresencaComercialExterior,
    mpMovimentoTempPessoasFisicas
};
// Zero states that the parties have no link, which is a definite answer and not an unknown. A
// value that was simply never filled in therefore cannot be told from a declared absence of links.
enum class TvincPrest : std::uint8_t {
    vpSemVinculo,
    vpControlada,
    vpControladora,
    vpColigada,
    vpMatriz,
    vpFilial,
    vpOutro
};
// Unknown and none are kept apart, 0 and 1, so a test for "some mechanism was used" must exclude
// both. TmecAFComexT below begins with the same two, but the lists part at 2, where this one has
// mapsACC and the other matsAdmPublica.
enum class TmecAFComexP : std::uint8_t {
    mapsDesconhecido,
    mapsNenhum,
    mapsACC,
    mapsACE,
    mapsBNDESPos,
    mapsBNDESPre,
    mapsFGE,
    mapsPROEXEqual,
    mapsPROEXFinanc
};
// Has 27 members, up to matsZPE at 26. The order is only roughly alphabetical: matsPatentes, 17,
// stands between matsRECOPA and matsREICOMP, so a binary search by name over a table in this order
// would fail. The prefixes maps and mats differ by one letter, but the scoped types stop a member
// of one list from being used for the other.
enum class TmecAFComexT : std::uint8_t {
    matsDesconhecido,
    matsNenhum,
    matsAdmPublica,
    matsAlugueis,
    matsArredondamento,
    matsComissao,
    matsDespesas,
    matsEventosFIFASubsidiaria,
    matsEventosFIFA,
    matsFretes,
    matsMaterialAeronautico,
    matsPromocaoBens,
    matsPromocaoTuristicos,
    matsPromocaoBrasilExt,
    matsPromocaoServicoExt,
    matsRECINE,
    matsRECOPA,
    matsPatentes,
    matsREICOMP,
    matsREIDI,
    matsREPENEC,
    matsREPES,
    matsRETAERO,
    matsRETID,
    matsRoyalties,
    matsServicosAvaliacao,
    matsZPE
};
// mtNao is 1 and not 0, which is the unknown case, so reading a non-zero value as "yes" would be
// wrong. Only the values 2 and 3 report goods linked to a declaration, of import or of export.
enum class TMovTempBens : std::uint8_t { mtDesconhecido, mtNao, mtVincDeclImport, mtVincDeclExport };
// Neither this type nor Tobjeto has a member for "not applicable", so their zero values, cLocacao
// and oFerrovia, look like real data. When the group they belong to is absent, that must be known
// without reading them.
enum class Tcateg : std::uint8_t { cLocacao, cSubLocacao, cArrendamento, cDireitoPassagem, cPermissao };
enum class Tobjeto : std::uint8_t { oFerrovia, oRodovia, oPostes, oCabos, oDutos, oCondutos };
// Vehicles with a semi-trailer take 3 and 4 and those with a trailer 5 and 6, the car before the
// lorry in each pair. The tractor lorry, also with a semi-trailer, is apart at 7, so a test for
// semi-trailers has to name three members.
enum class TcategVeic : std::uint8_t {
    cvDesconhecido,
    cvAutomovel,
    cvCaminhao,
    cvAutomovelComSemiReboque,
    cvCaminhaoComSemiReboque,
    cvAutomovelComReboque,
    cvCaminhaoComReboque,
    cvCaminhaoTratorComSemiReboque,
    cvMotocicleta,
    cvVeiculoEspecial,
    cvVeiculoIsento
};
// The values are one less than the number of wheels the words suggest: single is 0 and double is
// 1, so neither can be used as a multiplier.
enum class Trodagem : std::uint8_t { trSimples, trDupla };
// The catch-all drOutrasDeducoes is last, at 8, and there is no member for the lack of a
// deduction. Zero is drAlimentacao, so an entry should exist only when there is a deduction to
// describe.
enum class TtpDedRed : std::uint8_t {
    drAlimentacao,
    drMateriais,
    drProducaoExt,
    drReembolso,
    drRepasseConsorciado,
    drRepassePlanoSaude,
    drServicos,
    drSubEmpreitada,
    drOutrasDeducoes
};
// Has no member for exemption or suspension, which TnfseExigibilidadeISS does have; here these
// ideas appear in types of their own, as TtpBM::tbIsencao and TtpSusp. Turning one model into the
// other therefore takes more than a one-to-one table.
enum class TtribISSQN : std::uint8_t { tiOperacaoTributavel, tiExportacao, tiNaoIncidencia, tiImunidade };
// The first member names immunity in general and the five after it name a specific ground, so a
// value of 0 says that there is immunity without saying why.
enum class TtpImunidade : std::uint8_t {
    timImunidade,
    timPatrimonio,
    timTemplos,
    timPatrimonioPartidos,
    timLivros,
    timFonogramas
};
// Zero is "not withheld", and the provider has no member, unlike in TnfseResponsavelRetencao. The
// numbers also differ: the taker is 1 here and 0 there, while the intermediary is 2 in both, so a
// cast would be right for one party and wrong for the other.
enum class TtpRetISSQN : std::uint8_t { trNaoRetido, trRetidoPeloTomador, trRetidoPeloIntermediario };
// The members name three forms of benefit, by rate, by reduction of the tax base and by exemption,
// and none stands for having no benefit.
enum class TtpBM : std::uint8_t { tbAliquota, tbReducaoBC, tbIsencao };
// The order matches the two suspended members of TnfseExigibilidadeISS, judicial before
// administrative, but those are 5 and 6 while these are 0 and 1.
enum class TtpSusp : std::uint8_t { tsDecisaoJudicial, tsProcessoAdm };
// Here the position and the digits of the name agree, from cst00 at 0 to cst09 at 9, so the number
// can be printed with two digits to get them back. This holds only while the sequence has no gap:
// a cst49 added next would have the value 10.
enum class TCST : std::uint8_t { cst00, cst01, cst02, cst03, cst04, cst05, cst06, cst07, cst08, cst09 };
// Withheld comes first, at 0, the opposite of TtpRetISSQN, where 0 means not withheld. A
// zero-initialised value thus declares a withholding.
enum class TtpRetPisCofins : std::uint8_t { trpcRetido, trpcNaoRetido };
// No is 0 and yes is 1, as in bool and unlike TnfseSimNao, so the two yes-or-no types cannot be
// exchanged by cast.
enum class TindTotTrib : std::uint8_t { indNao, indSim };
// The municipal side is 0 and the national one is 1. In TtpEmis next the national standard is 0,
// so equal numbers in the two types point to opposite sides.
enum class TambGer : std::uint8_t { agPrefeitura, agSistemaNacional };
enum class TtpEmis : std::uint8_t { tePadraoNacional, teProprio };
enum class TprocEmi : std::uint8_t { peWebService, peWebFisco, peAppFisco };
// Confirmations and rejections list the parties in the same order, provider, taker, intermediary,
// four places apart: teConfirmacaoTomador is 6 and teRejeicaoTomador is 10. The tacit
// confirmation, 8, stands between the groups and has no rejection to match. Cancellation is spread
// over several members, including its request for analysis and the two answers to it, so compare
// with the exact event meant.
enum class TtpEvento : std::uint8_t {
    teCancelamento,
    teCancelamentoSubstituicao,
    teAnaliseParaCancelamento,
    teCancelamentoDeferido,
    teCancelamentoIndeferido,
    teConfirmacaoPrestador,
    teConfirmacaoTomador,
    teConfirmacaoIntermediario,
    teConfirmacaoTacita,
    teRejeicaoPrestador,
    teRejeicaoTomador,
    teRejeicaoIntermediario,
    teAnulacaoRejeicao,
    teCancelamentoPorOficio,
    teBloqueioPorOficio,
    teDesbloqueioPorOficio,
    // The empty value is last, at 16, and zero is teCancelamento. A variable that is to mean "no
    // event" must be set to this member explicitly, since zero-initialising it would name a
    // cancellation.
    teNenhum
};
// The current rate and its history are separate requests, 0 and 1, and there is no member that
// asks for all parameters at once, so reading the full set of a municipality takes one pass
// through the six members.
enum class TParamMunic : std::uint8_t {
    pmAliquota,
    pmHistoricoAliquota,
    pmConvenio,
    pmRegimesEspeciais,
    pmRetencoes,
    pmBeneficios
};

} // namespace nfse
