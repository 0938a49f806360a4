# A private CUPS print system for the test run, sourced by setup.sh.
#
# It runs its own cupsd with its own configuration, state and spool under one scratch
# folder, listening only on a domain socket there, so a system cupsd (running or not)
# is never touched. Two queues:
#   VarnelPDF   prints to PDF through the cups-pdf driver; the default printer.
#   VarnelFile  a queue whose device is a file, with a PPD that keeps the program's
#               PDF as PDF (pdftopdf only), so its text can be read back. A4 with
#               margins, as a real printer has them.
# The printing tests find the daemon through VARNEL_CUPS_ROOT.

print_root=/tmp/varnel-cups
print_pid=

print_system_answers() {
  CUPS_SERVER="$print_root/cups.sock" lpstat -r 2>/dev/null | grep -q 'is running'
}

# Starts the daemon unless one started earlier for this folder still answers, and
# (re)creates the two queues. Exports VARNEL_CUPS_ROOT when the daemon answers; a
# machine where no cupsd can run leaves it unset and the printing tests skip.
start_print_system() {
  if ! print_system_answers; then
    rm -rf "$print_root"
    mkdir -p "$print_root"/{etc/ppd,etc/ssl,state,cache,spool/tmp,tmp,log,file,pdf,pdf-spool}
    chmod 0755 "$print_root"
    # The backends and filters run as lp: they write the file device's and cups-pdf's
    # output and their temporary files here.
    chmod 1777 "$print_root"/{file,pdf,pdf-spool,tmp}
    cat >"$print_root/etc/cups-files.conf" <<EOF
ServerRoot $print_root/etc
StateDir $print_root/state
CacheDir $print_root/cache
RequestRoot $print_root/spool
TempDir $print_root/tmp
AccessLog $print_root/log/access_log
ErrorLog $print_root/log/error_log
PageLog $print_root/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
FileDevice Yes
EOF
    cat >"$print_root/etc/cupsd.conf" <<EOF
Listen $print_root/cups.sock
Browsing No
WebInterface No
LogLevel ${VARNEL_CUPS_LOG_LEVEL:-warn}
PreserveJobHistory Yes
PreserveJobFiles No
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    # cups-pdf reads the configuration named after its device (cups-pdf:/varnel) from
    # the system's folder; this file is ours alone.
    cat >/etc/cups/cups-pdf-varnel.conf <<EOF
Out $print_root/pdf
AnonDirName $print_root/pdf
Spool $print_root/pdf-spool
Log $print_root/log
Label 1
UserUMask 0000
EOF
    cupsd -f -c "$print_root/etc/cupsd.conf" -s "$print_root/etc/cups-files.conf" \
      >"$print_root/log/cupsd.out" 2>&1 &
    print_pid=$!
    echo "$print_pid" >"$print_root/cupsd.pid"
    for _ in $(seq 1 50); do
      print_system_answers && break
      sleep 0.2
    done
    if ! print_system_answers; then
      echo "setup: no CUPS daemon could be started; the printing tests will skip" >&2
      cat "$print_root/log/cupsd.out" "$print_root/log/error_log" 2>/dev/null >&2 || true
      stop_print_system
      return 0
    fi
  fi
  local ppd
  ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -n 1)
  write_file_queue_ppd "$print_root/varnel-file.ppd"
  export CUPS_SERVER="$print_root/cups.sock"
  # PPD files are deprecated in CUPS 2.4 but still work; lpadmin's warning is expected.
  lpadmin -p VarnelPDF -E -v cups-pdf:/varnel -P "$ppd" 2>/dev/null
  lpadmin -p VarnelFile -E -v "file://$print_root/file/out.pdf" -P "$print_root/varnel-file.ppd" 2>/dev/null
  lpadmin -d VarnelPDF
  unset CUPS_SERVER
  export VARNEL_CUPS_ROOT="$print_root"
}

# A raw queue sends nothing to a file device, so the file queue has a PPD whose
# only filter is pdftopdf: the output is the program's PDF with its text intact.
write_file_queue_ppd() {
  cat >"$1" <<'EOF'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "VARNELF.PPD"
*Manufacturer: "Varnel"
*Product: "(Varnel PDF file)"
*ModelName: "Varnel PDF file"
*ShortNickName: "Varnel PDF file"
*NickName: "Varnel PDF file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 36 577 806"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
EOF
}

# Stops the daemon only when this run started it.
stop_print_system() {
  if [ -n "$print_pid" ]; then
    kill "$print_pid" 2>/dev/null || true
    wait "$print_pid" 2>/dev/null || true
    rm -f "$print_root/cupsd.pid"
    print_pid=
  fi
}
