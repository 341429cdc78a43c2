# Le frasi del programma su categorie, errori, avvisi e resoconto sono in celular.ftl e valgono anche qui.
# Ciò che sta tra parentesi graffe, come { $n }, è una variabile: non tradurlo.
# Il testo tra doppi asterischi, come **questo**, appare in grassetto.

## Barra del titolo

tb-so-leitura = Sola lettura · sul telefono non viene scritto nulla
tb-idioma = Lingua
tb-tema = Tema chiaro/scuro
tb-minimizar = Riduci a icona
tb-maximizar = Ingrandisci
tb-fechar = Chiudi

## Numeri

sem-data = senza data
de-total = { $feitos } di { $total }
itens =
    { $n ->
        [one] { $n } elemento
       *[other] { $n } elementi
    }
duracao = { $min } min { $s } s
qtd-fotos =
    { $n ->
        [one] { $n } foto o video
       *[other] { $n } foto e video
    }
qtd-mensagens =
    { $n ->
        [one] { $n } conversazione
       *[other] { $n } conversazioni
    }
qtd-whatsapp =
    { $n ->
        [one] { $n } elemento
       *[other] { $n } elementi
    }
qtd-contatos =
    { $n ->
        [one] { $n } contatto
       *[other] { $n } contatti
    }
qtd-chamadas =
    { $n ->
        [one] { $n } chiamata
       *[other] { $n } chiamate
    }
qtd-gravacoes =
    { $n ->
        [one] { $n } registrazione
       *[other] { $n } registrazioni
    }
qtd-arquivos =
    { $n ->
        [one] { $n } file
       *[other] { $n } file
    }

## Passaggi

rail-titulo = Il tuo recupero
rail-versao = Versione { $versao }
passo-fonte = Da dove leggere
passo-analise = Cosa si può salvare
passo-salvar = Dove salvare
passo-pronto = Fatto
passo-fonte-iphone = Backup dell’iPhone
passo-fonte-android = Android via cavo
passo-fonte-pasta = Scheda o cartella
passo-lendo = Lettura…
passo-erro-leitura = Lettura non riuscita
passo-em-andamento = In corso
passo-erro-salvar = Non è andata bene
passo-escolha-destino = Scegli dove salvare
passo-n = Passaggio { $n } di 4
origem = Origine
origem-dica = Il telefono e il backup vengono aperti in sola lettura
origem-so-leitura = sola lettura, mai modificato

## Comune

cancelar = Annulla
voltar = Indietro
tentar-de-novo = Riprova

## Schermata dell’origine

fonte-titulo = Da dove salviamo?
fonte-lead = L’app legge soltanto: sul telefono e nel backup non viene scritto nulla. Vedi tutto ciò che si può salvare prima di decidere.
fonte-rodape = Tutto resta sul tuo computer. Niente va su internet.
fonte-seguir = Vedi cosa si può salvare
aba-iphone = iPhone o iPad
aba-iphone-sub = Dal backup fatto sul PC
aba-android = Android
aba-android-sub = Tramite cavo USB
aba-pasta = Scheda o cartella
aba-pasta-sub = SD, chiavetta USB o copia del telefono
iphone-escolher-pasta = Scegli la cartella del backup dell’iPhone
iphone-procurando = Ricerca dei backup su questo computer…
iphone-vazio-titulo = Nessun backup di iPhone su questo computer
iphone-vazio-texto = L’iPhone non lascia che i programmi leggano il dispositivo direttamente: la strada è un backup, che è gratuito. L’app cerca i backup in { "~/Library/Application Support/MobileSync/Backup" }. Su Linux il backup si fa con idevicebackup2 (pacchetto Debian libimobiledevice-utils): con l’iPhone collegato via cavo e “Autorizza” toccato, esegui { "idevicebackup2 backup --full" } seguito da una cartella. Se è un’altra cartella, scegli con “Scegli un’altra cartella di backup” quella che crea al suo interno, con l’identificativo dell’iPhone nel nome.
iphone-ver-passos = Vedi la guida passo passo
iphone-backups = Backup
iphone-backup-de = Backup del { $data }
iphone-data-desconhecida = Data sconosciuta
iphone-criptografado = Codificato
iphone-incompleto = Incompleto
iphone-senha = Password del backup
iphone-senha-dica = La password scelta attivando la codifica
iphone-senha-nota = È la password del backup, non quella dell’iPhone. L’app non conserva né invia la password. Senza di essa non c’è modo di aprire un backup codificato.
iphone-outra-pasta = Scegli un’altra cartella di backup
iphone-como-backup = Come fare un nuovo backup
android-antes-titulo = Prima del primo uso con Android
android-antes-texto = Per dialogare con il telefono tramite cavo, l’app usa gli strumenti ufficiali di Google (Android SDK Platform-Tools, circa 7 MB). Non sono inclusi nel programma di installazione: vengono scaricati direttamente dai server di Google, una sola volta.
android-concordo = Accetto di scaricare gli strumenti di Google.
android-concordo-termos = Il download segue i termini di Google
android-concordo-fim = ; nessun mio dato viene inviato.
android-baixar = Scarica da Google
android-celulares = Telefoni
android-procurando = Ricerca del telefono…
android-procurando-sub = Collega il cavo e segui i passaggi qui sotto.
android-pronto = Pronto
android-permitir = Tocca “Consenti” sul telefono
android-sem-resposta = Nessuna risposta: scollega e ricollega il cavo
android-sem-permissao = Nessun permesso di accesso
android-sem-permissao-nota = Il sistema non concede a questo programma l’accesso al telefono tramite USB. Su Linux di solito lo si concede aggiungendo il tuo utente al gruppo **plugdev** e installando la regola udev del produttore del telefono; poi esci dalla sessione, rientra e scollega e ricollega il cavo.
android-preparar = Come preparare il telefono (una volta sola)
android-passo-1 = In **Impostazioni › Info telefono**, tocca 7 volte **Numero build** (su alcuni dispositivi si trova in “Informazioni software”).
android-passo-2 = Torna indietro e apri **Opzioni sviluppatore**. Attiva **Debug USB**.
android-passo-3 = Collega il cavo al PC (un cavo dati, non solo di ricarica) e sblocca il telefono.
android-passo-4 = Alla domanda “Consentire il debug USB?”, seleziona “Consenti sempre” e tocca **Consenti**.
android-tela-quebrada-nota = Schermo rotto? Puoi usare un mouse con un adattatore OTG. Dopo il recupero puoi disattivare il debug USB nelle stesse opzioni.
android-procurar = Cerca di nuovo
android-guia-tela = Schermo rotto
android-guia-pc = Il PC non riconosce il telefono
pasta-titulo = Scheda di memoria, chiavetta USB o cartella
pasta-texto = L’app separa foto, video, audio di WhatsApp e documenti, li ordina per mese e restituisce il nome originale a ciò che era nel cestino di Android. Le foto cancellate dalla scheda sono un lavoro per Corvane, che cerca i file cancellati su schede e dischi.
pasta-escolher = Scegli la scheda o la cartella
pasta-escolher-outra = Scegline un’altra

## Schermata dell’analisi

lendo-titulo = Lettura del telefono
lendo-nota = Sola lettura: non viene modificato nulla. I telefoni con molte foto possono richiedere alcuni minuti.
erro-leitura-titulo = Lettura non riuscita
erro-leitura-adb = Controlla che il telefono sia ancora sbloccato e con il cavo collegato. Se il telefono lo chiede di nuovo, tocca “Consenti”.
analise-backup-de = backup del { $data }
analise-titulo = Ecco cosa si può salvare
analise-vazia = Non ho trovato nulla da salvare
analise-vazia-nota = Controlla di aver scelto il backup o la cartella giusta. In un backup molto vecchio o vuoto potrebbero non esserci foto né conversazioni.
analise-salvar-cat = Salva { $categoria }
analise-na-lixeira = { $n } nel cestino
analise-outro-celular = Un altro telefono
analise-marcados =
    { $n ->
        [one] { $n } elemento selezionato
       *[other] { $n } elementi selezionati
    }
analise-seguir = Scegli dove salvare
previa = Anteprima
previa-mais = Mostra altro
previa-lixeira = Cestino
previa-mensagens =
    { $n ->
        [one] { $n } messaggio
       *[other] { $n } messaggi
    }
previa-anexos =
    { $n ->
        [one] { $n } allegato
       *[other] { $n } allegati
    }

## Schermata di salvataggio

salvar-titulo = Dove salvare?
salvar-salvando = Salvataggio sul tuo PC
salvar-lead = Tutto va in una cartella nuova, con il nome del dispositivo e la data. Non viene sovrascritto nulla, e ogni file viene verificato dopo la scrittura.
salvar-destino = Cartella di destinazione
salvar-escolher = Scegli dove salvare
salvar-trocar = Cambia
salvar-espaco = Serve spazio per circa { $tamanho }. Un disco esterno è una buona idea per tenere una seconda copia.
salvar-como-conversas = Ogni conversazione diventa una pagina che si apre nel browser, con foto e audio accanto
salvar-como-contatos = { $contatos }.vcf (si apre in Outlook, Google e sui telefoni) e un foglio di calcolo
salvar-como-chamadas = Foglio di calcolo { $chamadas }.csv
salvar-como-fotos = Ordinate per mese
salvar-como-outros = Nella cartella della categoria
salvar-comecando = Si comincia…
salvar-tudo = Salva tutto

## Schermata del resoconto

pronto-titulo = Tutto salvato sul tuo PC
pronto-com-avisos = Salvato, con qualche avviso
pronto-lead = { $itens } elementi e { $arquivos } file ({ $tamanho }), ognuno verificato con SHA-256 dopo la scrittura.
pronto-pasta = Cartella del recupero
pronto-abrir-pasta = Apri la cartella
pronto-ver-relatorio = Vedi il resoconto
pronto-atencao = Cosa richiede attenzione
pronto-segunda-copia = Conserva una seconda copia di questa cartella su un disco esterno o nel cloud. Una sola copia, su un solo computer, può ancora andare persa.
pronto-outro-celular = Recupera un altro telefono

## Dati di esempio (solo nella dimostrazione, fuori dal programma)

ex-aparelho-iphone = iPhone di Anna
ex-aparelho-ipad = iPad di Bea
ex-gravacao = Registrazione
ex-problema = il file ha smesso di rispondere a metà della copia
ex-contatos = Anna Rossi|Bruno Russo|Chiara Ferrari|Davide Esposito|Elena Bianchi|Francesco Romano|Giulia Colombo
ex-conversas = Famiglia|Lavoro|Mamma|Calcetto del giovedì|Condominio
ex-trechos = Arrivo alle 8, aspettami al cancello|Ho mandato il file per e-mail|Un bacio, a domenica!|Chi porta il pallone?|L’acqua torna alle 14
