# Die Sätze des Programms zu Kategorien, Fehlern, Warnungen und zum Bericht stehen in celular.ftl und gelten hier ebenfalls.
# Was in geschweiften Klammern steht, etwa { $n }, ist eine Variable: nicht übersetzen.
# Text zwischen doppelten Sternchen, etwa **dies**, wird fett angezeigt.

## Titelleiste

tb-so-leitura = Nur lesen · auf das Handy wird nichts geschrieben
tb-idioma = Sprache
tb-tema = Helles/dunkles Design
tb-minimizar = Minimieren
tb-maximizar = Maximieren
tb-fechar = Schließen

## Zahlen

sem-data = ohne Datum
de-total = { $feitos } von { $total }
itens =
    { $n ->
        [one] { $n } Element
       *[other] { $n } Elemente
    }
duracao = { $min } min { $s } s
qtd-fotos =
    { $n ->
        [one] { $n } Foto oder Video
       *[other] { $n } Fotos und Videos
    }
qtd-mensagens =
    { $n ->
        [one] { $n } Unterhaltung
       *[other] { $n } Unterhaltungen
    }
qtd-whatsapp =
    { $n ->
        [one] { $n } Element
       *[other] { $n } Elemente
    }
qtd-contatos =
    { $n ->
        [one] { $n } Kontakt
       *[other] { $n } Kontakte
    }
qtd-chamadas =
    { $n ->
        [one] { $n } Anruf
       *[other] { $n } Anrufe
    }
qtd-gravacoes =
    { $n ->
        [one] { $n } Aufnahme
       *[other] { $n } Aufnahmen
    }
qtd-arquivos =
    { $n ->
        [one] { $n } Datei
       *[other] { $n } Dateien
    }

## Schritte

rail-titulo = Ihre Rettung
rail-versao = Version { $versao }
passo-fonte = Woher lesen
passo-analise = Was sich sichern lässt
passo-salvar = Wohin speichern
passo-pronto = Fertig
passo-fonte-iphone = iPhone-Backup
passo-fonte-android = Android per Kabel
passo-fonte-pasta = Karte oder Ordner
passo-lendo = Wird gelesen…
passo-erro-leitura = Lesen fehlgeschlagen
passo-em-andamento = Läuft
passo-erro-salvar = Hat nicht geklappt
passo-escolha-destino = Speicherort wählen
passo-n = Schritt { $n } von 4
origem = Quelle
origem-dica = Handy und Backup werden nur zum Lesen geöffnet
origem-so-leitura = nur lesen, nie verändert

## Allgemein

cancelar = Abbrechen
voltar = Zurück
tentar-de-novo = Erneut versuchen

## Bildschirm Quelle

fonte-titulo = Woher sollen wir sichern?
fonte-lead = Die App liest nur: Auf das Handy und in das Backup wird nichts geschrieben. Sie sehen alles, was sich sichern lässt, bevor Sie entscheiden.
fonte-rodape = Alles bleibt auf Ihrem Computer. Nichts geht ins Internet.
fonte-seguir = Ansehen, was sich sichern lässt
aba-iphone = iPhone oder iPad
aba-iphone-sub = Über das Backup auf dem PC
aba-android = Android
aba-android-sub = Über das USB-Kabel
aba-pasta = Karte oder Ordner
aba-pasta-sub = SD-Karte, USB-Stick oder Kopie des Handys
iphone-escolher-pasta = Ordner des iPhone-Backups wählen
iphone-procurando = Suche nach Backups auf diesem Computer…
iphone-vazio-titulo = Kein iPhone-Backup auf diesem Computer
iphone-vazio-texto = Das iPhone lässt Programme nicht direkt auf das Gerät zugreifen: Der Weg führt über ein Backup, und das ist kostenlos. Die App sucht Backups in { "~/Library/Application Support/MobileSync/Backup" }. Unter Linux entsteht das Backup mit idevicebackup2 (Debian-Paket libimobiledevice-utils): Ist das iPhone per Kabel verbunden und „Vertrauen“ getippt, führen Sie { "idevicebackup2 backup --full" } mit einem Ordner aus. Ist es ein anderer Ordner, wählen Sie mit „Anderen Backup-Ordner wählen“ den Ordner, den es darin anlegt und der die Kennung des iPhones im Namen trägt.
iphone-ver-passos = Schritt-für-Schritt-Anleitung
iphone-backups = Backups
iphone-backup-de = Backup vom { $data }
iphone-data-desconhecida = Datum unbekannt
iphone-criptografado = Verschlüsselt
iphone-incompleto = Unvollständig
iphone-senha = Backup-Passwort
iphone-senha-dica = Das beim Einschalten der Verschlüsselung gewählte Passwort
iphone-senha-nota = Das ist das Passwort des Backups, nicht das des iPhones. Die App speichert und versendet das Passwort nicht. Ohne es lässt sich ein verschlüsseltes Backup nicht öffnen.
iphone-outra-pasta = Anderen Backup-Ordner wählen
iphone-como-backup = So erstellen Sie ein neues Backup
android-antes-titulo = Vor der ersten Nutzung mit Android
android-antes-texto = Um über das Kabel mit dem Handy zu sprechen, nutzt die App die offiziellen Werkzeuge von Google (Android SDK Platform-Tools, etwa 7 MB). Sie sind nicht im Installationsprogramm enthalten, sondern werden einmalig direkt von den Servern von Google heruntergeladen.
android-concordo = Ich bin einverstanden, die Werkzeuge von Google herunterzuladen.
android-concordo-termos = Für den Download gelten die Bedingungen von Google
android-concordo-fim = ; es werden keine Daten von mir gesendet.
android-baixar = Von Google herunterladen
android-celulares = Handys
android-procurando = Suche nach dem Handy…
android-procurando-sub = Schließen Sie das Kabel an und folgen Sie den Schritten unten.
android-pronto = Bereit
android-permitir = Tippen Sie auf dem Handy auf „Zulassen“
android-sem-resposta = Keine Antwort: Kabel ab- und wieder anstecken
android-sem-permissao = Kein Zugriff erlaubt
android-sem-permissao-nota = Das System erlaubt diesem Programm keinen Zugriff auf das Handy über USB. Unter Linux wird er meist gewährt, indem Sie Ihren Benutzer zur Gruppe **plugdev** hinzufügen und die udev-Regel des Handyherstellers installieren; melden Sie sich danach ab und wieder an und stecken Sie das Kabel ab und wieder an.
android-preparar = So bereiten Sie das Handy vor (nur einmal)
android-passo-1 = Tippen Sie unter **Einstellungen › Telefoninfo** 7-mal auf **Build-Nummer** (bei manchen Geräten unter „Softwareinformationen“).
android-passo-2 = Gehen Sie zurück und öffnen Sie **Entwickleroptionen**. Schalten Sie **USB-Debugging** ein.
android-passo-3 = Verbinden Sie das Kabel mit dem PC (ein Datenkabel, nicht nur ein Ladekabel) und entsperren Sie das Handy.
android-passo-4 = Bei der Frage „USB-Debugging zulassen?“ setzen Sie den Haken bei „Immer zulassen“ und tippen auf **Zulassen**.
android-tela-quebrada-nota = Display kaputt? Sie können eine Maus mit OTG-Adapter verwenden. Nach der Rettung können Sie das USB-Debugging in denselben Optionen wieder ausschalten.
android-procurar = Erneut suchen
android-guia-tela = Display kaputt
android-guia-pc = Der PC erkennt das Handy nicht
pasta-titulo = Speicherkarte, USB-Stick oder Ordner
pasta-texto = Die App trennt Fotos, Videos, WhatsApp-Audios und Dokumente, ordnet sie nach Monat und gibt Dateien aus dem Android-Papierkorb ihren ursprünglichen Namen zurück. Von der Karte gelöschte Fotos sind ein Fall für Corvane, das gelöschte Dateien auf Karten und Laufwerken sucht.
pasta-escolher = Karte oder Ordner wählen
pasta-escolher-outra = Anderen wählen

## Bildschirm Analyse

lendo-titulo = Das Handy wird gelesen
lendo-nota = Nur lesen: Es wird nichts verändert. Handys mit vielen Fotos können einige Minuten brauchen.
erro-leitura-titulo = Lesen fehlgeschlagen
erro-leitura-adb = Prüfen Sie, ob das Handy noch entsperrt und das Kabel angeschlossen ist. Wenn das Handy erneut fragt, tippen Sie auf „Zulassen“.
analise-backup-de = Backup vom { $data }
analise-titulo = Das lässt sich sichern
analise-vazia = Ich habe nichts zum Sichern gefunden
analise-vazia-nota = Prüfen Sie, ob Sie das richtige Backup oder den richtigen Ordner gewählt haben. Ein sehr altes oder leeres Backup enthält womöglich weder Fotos noch Unterhaltungen.
analise-salvar-cat = { $categoria } sichern
analise-na-lixeira = { $n } im Papierkorb
analise-outro-celular = Anderes Handy
analise-marcados =
    { $n ->
        [one] { $n } Element ausgewählt
       *[other] { $n } Elemente ausgewählt
    }
analise-seguir = Speicherort wählen
previa = Vorschau
previa-mais = Mehr anzeigen
previa-lixeira = Papierkorb
previa-mensagens =
    { $n ->
        [one] { $n } Nachricht
       *[other] { $n } Nachrichten
    }
previa-anexos =
    { $n ->
        [one] { $n } Anhang
       *[other] { $n } Anhänge
    }

## Bildschirm Speichern

salvar-titulo = Wohin speichern?
salvar-salvando = Wird auf Ihrem PC gespeichert
salvar-lead = Alles kommt in einen neuen Ordner mit dem Namen des Geräts und dem Datum. Nichts wird überschrieben, und jede Datei wird nach dem Schreiben geprüft.
salvar-destino = Zielordner
salvar-escolher = Speicherort wählen
salvar-trocar = Ändern
salvar-espaco = Sie brauchen Platz für etwa { $tamanho }. Eine externe Festplatte ist eine gute Idee für eine zweite Kopie.
salvar-como-conversas = Jede Unterhaltung wird eine Seite, die sich im Browser öffnet, mit Fotos und Audios daneben
salvar-como-contatos = { $contatos }.vcf (öffnet sich in Outlook, Google und auf Handys) und eine Tabelle
salvar-como-chamadas = Tabelle { $chamadas }.csv
salvar-como-fotos = Nach Monat geordnet
salvar-como-outros = Im Ordner der Kategorie
salvar-comecando = Es geht los…
salvar-tudo = Alles speichern

## Bildschirm Bericht

pronto-titulo = Alles auf Ihrem PC gespeichert
pronto-com-avisos = Gespeichert, mit einigen Warnungen
pronto-lead = { $itens } Elemente und { $arquivos } Dateien ({ $tamanho }), jede nach dem Schreiben per SHA-256 geprüft.
pronto-pasta = Rettungsordner
pronto-abrir-pasta = Ordner öffnen
pronto-ver-relatorio = Bericht ansehen
pronto-atencao = Was Aufmerksamkeit braucht
pronto-segunda-copia = Bewahren Sie eine zweite Kopie dieses Ordners auf einer externen Festplatte oder in der Cloud auf. Eine einzige Kopie auf einem einzigen Computer kann immer noch verloren gehen.
pronto-outro-celular = Anderes Handy retten

## Beispieldaten (nur in der Vorführung, außerhalb des Programms)

ex-aparelho-iphone = iPhone von Anna
ex-aparelho-ipad = iPad von Bea
ex-gravacao = Aufnahme
ex-problema = die Datei antwortete mitten im Kopieren nicht mehr
ex-contatos = Anna Schmidt|Ben Müller|Clara Weber|David Fischer|Emma Wagner|Felix Becker|Greta Hoffmann
ex-conversas = Familie|Arbeit|Mama|Fußball am Donnerstag|Nachbarn
ex-trechos = Ich bin um 8 da, warte am Tor|Ich habe die Datei per E-Mail geschickt|Bis Sonntag, drück dich!|Wer bringt den Ball mit?|Das Wasser ist ab 14 Uhr wieder da
